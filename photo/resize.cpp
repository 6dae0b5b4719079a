// Sizing a picture in stitches: the fitted size, the area-average resize in linear light, and the
// resize that keeps a chart's colours.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "photo/parallel.h"
#include "photo/photo_reduction.h"
#include "raster/error.h"
#include "threads/colour_science.h"

namespace kanvik {
namespace {

constexpr const char* kBadSide = "A side in stitches must be from 1 to 500";

void CheckSide(int side, bool zeroAllowed) {
  if (side < (zeroAllowed ? 0 : 1) || side > kMaxStitchSide) throw Error(kBadSide);
}

// side * other / whole, rounded to the nearest whole stitch and kept within 1 to 500.
int Proportional(int side, int other, int whole) {
  const std::int64_t scaled = (2 * std::int64_t{side} * other + whole) / (2 * std::int64_t{whole});
  return static_cast<int>(std::clamp<std::int64_t>(scaled, 1, kMaxStitchSide));
}

// One source line's share of the stitch lines: source pixel i covers [i * stitches, (i + 1) * stitches)
// and stitch j covers [j * pixels, (j + 1) * pixels) on a common integer scale, so every overlap is a
// whole number and the weights of each stitch add up to exactly `pixels`.
struct Overlap {
  int pixel;
  int stitch;
  std::int64_t weight;
};

std::vector<Overlap> Overlaps(int pixels, int stitches) {
  std::vector<Overlap> overlaps;
  overlaps.reserve(static_cast<std::size_t>(pixels) + static_cast<std::size_t>(stitches));
  const std::int64_t end = std::int64_t{pixels} * stitches;
  std::int64_t position = 0;
  int pixel = 0;
  int stitch = 0;
  while (position < end) {
    const std::int64_t pixelEnd = std::int64_t{pixel + 1} * stitches;
    const std::int64_t stitchEnd = std::int64_t{stitch + 1} * pixels;
    const std::int64_t next = std::min(pixelEnd, stitchEnd);
    overlaps.push_back({pixel, stitch, next - position});
    position = next;
    if (next == pixelEnd) ++pixel;
    if (next == stitchEnd) ++stitch;
  }
  return overlaps;
}

using LinearTable = std::array<double, 256>;

// Adds one source row, in linear light, into its stitch row sums with the given vertical weight.
void AddRow(const Picture& picture, int y, const std::vector<Overlap>& columns, const LinearTable& linear,
            double rowWeight, double* sums) {
  const Colour* row = picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
  for (const Overlap& column : columns) {
    const Colour colour = row[column.pixel];
    const double weight = rowWeight * static_cast<double>(column.weight);
    double* sum = sums + 3 * static_cast<std::size_t>(column.stitch);
    sum[0] += weight * linear[RedOf(colour)];
    sum[1] += weight * linear[GreenOf(colour)];
    sum[2] += weight * linear[BlueOf(colour)];
  }
}

// The colour that covers the most of one stitch, from the shares of the source pixels it covers.
class CoverCount {
 public:
  void Add(Colour colour, std::int64_t weight) { shares_.emplace_back(colour, weight); }

  Colour Most() {
    std::sort(shares_.begin(), shares_.end());
    Colour best = 0;
    std::int64_t bestWeight = -1;
    for (std::size_t i = 0; i < shares_.size();) {
      const Colour colour = shares_[i].first;
      std::int64_t weight = 0;
      for (; i < shares_.size() && shares_[i].first == colour; ++i) weight += shares_[i].second;
      if (weight > bestWeight) {
        best = colour;
        bestWeight = weight;
      }
    }
    shares_.clear();
    return best;
  }

 private:
  std::vector<std::pair<Colour, std::int64_t>> shares_;
};

// The overlaps of each stitch, gathered from a list ordered by source pixel.
std::vector<std::vector<Overlap>> ByStitch(const std::vector<Overlap>& overlaps, int stitches) {
  std::vector<std::vector<Overlap>> byStitch(static_cast<std::size_t>(stitches));
  for (const Overlap& overlap : overlaps) byStitch[static_cast<std::size_t>(overlap.stitch)].push_back(overlap);
  return byStitch;
}

}  // namespace

void CheckPixels(const Picture& picture) {
  if (picture.width < 0 || picture.height < 0 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
    throw Error("The picture's pixels do not match its size");
}

StitchSize FitStitchSize(int pictureWidth, int pictureHeight, int width, int height) {
  CheckSide(width, true);
  CheckSide(height, true);
  if (pictureWidth <= 0 || pictureHeight <= 0) return {width, height};
  if (width > 0 && height > 0) return {width, height};
  if (width > 0) return {width, Proportional(width, pictureHeight, pictureWidth)};
  if (height > 0) return {Proportional(height, pictureWidth, pictureHeight), height};
  if (pictureWidth <= kMaxStitchSide && pictureHeight <= kMaxStitchSide) return {pictureWidth, pictureHeight};
  if (pictureWidth >= pictureHeight) return {kMaxStitchSide, Proportional(kMaxStitchSide, pictureHeight, pictureWidth)};
  return {Proportional(kMaxStitchSide, pictureWidth, pictureHeight), kMaxStitchSide};
}

Picture ResizeToStitches(const Picture& picture, StitchSize size) {
  CheckSide(size.width, true);
  CheckSide(size.height, true);
  CheckPixels(picture);
  if (picture.Empty() || size.width == 0 || size.height == 0) return {};
  if (size.width == picture.width && size.height == picture.height) return picture;

  const LinearTable& linear = LinearLevels();
  const std::vector<Overlap> columns = Overlaps(picture.width, size.width);
  const std::vector<Overlap> rows = Overlaps(picture.height, size.height);
  const auto stitchesWide = static_cast<std::size_t>(size.width);
  std::vector<double> sums(3 * stitchesWide * static_cast<std::size_t>(size.height), 0.0);
  // Each part of the stitch rows adds its own source rows, in the same order on any number of threads.
  const photo::Work work{std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxReductionWorkers), {}};
  photo::ForEachPart(work, static_cast<std::size_t>(size.height), 8, [&](std::size_t begin, std::size_t end) {
    for (const Overlap& row : rows) {
      const auto stitchRow = static_cast<std::size_t>(row.stitch);
      if (stitchRow < begin || stitchRow >= end) continue;
      AddRow(picture, row.pixel, columns, linear, static_cast<double>(row.weight),
             sums.data() + 3 * stitchesWide * stitchRow);
    }
  });

  // Each stitch's weights add up to width x height of the source.
  const double whole = static_cast<double>(picture.width) * static_cast<double>(picture.height);
  Picture sized{size.width, size.height, {}};
  sized.pixels.reserve(sums.size() / 3);
  for (std::size_t i = 0; i < sums.size(); i += 3)
    sized.pixels.push_back(MakeColour(Srgb8FromLinear(sums[i] / whole), Srgb8FromLinear(sums[i + 1] / whole),
                                      Srgb8FromLinear(sums[i + 2] / whole)));
  return sized;
}

Picture ResizeKeepingColours(const Picture& picture, StitchSize size) {
  CheckSide(size.width, true);
  CheckSide(size.height, true);
  CheckPixels(picture);
  if (picture.Empty() || size.width == 0 || size.height == 0) return {};
  if (size.width == picture.width && size.height == picture.height) return picture;
  const std::vector<std::vector<Overlap>> columns = ByStitch(Overlaps(picture.width, size.width), size.width);
  const std::vector<std::vector<Overlap>> rows = ByStitch(Overlaps(picture.height, size.height), size.height);
  Picture sized{size.width, size.height, {}};
  sized.pixels.reserve(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
  CoverCount cover;
  for (const std::vector<Overlap>& row : rows) {
    for (const std::vector<Overlap>& column : columns) {
      for (const Overlap& y : row)
        for (const Overlap& x : column) cover.Add(picture.At(x.pixel, y.pixel), x.weight * y.weight);
      sized.pixels.push_back(cover.Most());
    }
  }
  return sized;
}

}  // namespace kanvik
