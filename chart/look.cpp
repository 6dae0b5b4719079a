#include "chart/look.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "formats/png_writer.h"
#include "raster/error.h"
#include "threads/entry_threads.h"

namespace kanvik {
namespace {

// The look's proportions, in cells: a thread a third of the cell across, the holes at the
// corners a little narrower; the legs end a little inside the holes.
constexpr double kThreadHalfWidth = 0.18;
constexpr double kHoleRadius = 0.12;
constexpr double kLegInset = 0.06;
// Light on a round thread: darkest at its edges, brightest along its middle.
constexpr double kEdgeLight = 0.72;
constexpr double kMiddleLight = 1.18;
constexpr double kUnderLegLight = 0.9;  // the lower leg lies in the shadow of the upper
constexpr double kTwistDepth = 0.07;    // the strands' twist, as faint stripes across the leg
constexpr double kTwistsPerLeg = 5;
constexpr double kHoleShade = 0.6;
constexpr int kSamplesPerSide = 4;  // each pixel averages 4 x 4 samples

struct Rgb {
  double r = 0;
  double g = 0;
  double b = 0;
};

Rgb RgbOf(Colour c) {
  return {static_cast<double>(RedOf(c)), static_cast<double>(GreenOf(c)), static_cast<double>(BlueOf(c))};
}

// Darkens towards black below 1, lightens towards white above.
Rgb Lit(Rgb c, double light) {
  if (light <= 1) return {c.r * light, c.g * light, c.b * light};
  const double t = light - 1;
  return {c.r + (255 - c.r) * t, c.g + (255 - c.g) * t, c.b + (255 - c.b) * t};
}

// Where (u, v) falls on the leg from corner (u0, v0) to the opposite one: the distance from
// its middle line across the leg in half widths (above 1 outside it), and how far along it runs
// from 0 to 1.
struct OnLeg {
  double across;
  double along;
};
OnLeg Leg(double u, double v, double u0, double v0) {
  const double du = 1 - 2 * u0;  // +1 or -1
  const double dv = 1 - 2 * v0;
  const double along = ((u - u0) * du + (v - v0) * dv) / 2;  // 0 to 1 between the corners
  const double across = std::abs((u - u0) * dv - (v - v0) * du) / std::numbers::sqrt2;
  const double inset = kLegInset * std::numbers::sqrt2 / 2;
  const double past = std::max({0.0, inset - along, along - (1 - inset)}) * std::numbers::sqrt2;  // round ends
  return {std::hypot(across, past) / kThreadHalfWidth, along};
}

// The colour of one sample point of the stitch, (u, v) in the cell from 0 to 1.
Rgb Sample(double u, double v, const std::optional<Colour>& thread, Colour cloth) {
  Rgb colour = RgbOf(cloth);
  const double corner = std::min({std::hypot(u, v), std::hypot(1 - u, v), std::hypot(u, 1 - v),
                                  std::hypot(1 - u, 1 - v)});
  if (corner < kHoleRadius) colour = Lit(colour, kHoleShade + (1 - kHoleShade) * corner / kHoleRadius);
  if (!thread) return colour;
  // The lower leg from the lower left to the upper right, then the upper leg over it.
  for (const bool upper : {false, true}) {
    const OnLeg leg = upper ? Leg(u, v, 0, 0) : Leg(u, v, 0, 1);
    if (leg.across > 1) continue;
    const double round = std::sqrt(1 - leg.across * leg.across);
    double light = kEdgeLight + (kMiddleLight - kEdgeLight) * round;
    light *= 1 - kTwistDepth * (0.5 + 0.5 * std::cos(2 * std::numbers::pi * (kTwistsPerLeg * leg.along + 0.35 * leg.across)));
    if (!upper) light *= kUnderLegLight;
    colour = Lit(RgbOf(*thread), light);
  }
  return colour;
}

std::uint8_t Channel(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

std::vector<std::uint8_t> StitchTile(std::optional<Colour> thread, Colour cloth, int scale) {
  std::vector<std::uint8_t> tile(static_cast<std::size_t>(scale) * static_cast<std::size_t>(scale) * 3);
  std::size_t at = 0;
  for (int y = 0; y < scale; ++y)
    for (int x = 0; x < scale; ++x) {
      Rgb sum;
      for (int sy = 0; sy < kSamplesPerSide; ++sy)
        for (int sx = 0; sx < kSamplesPerSide; ++sx) {
          const double u = (x + (sx + 0.5) / kSamplesPerSide) / scale;
          const double v = (y + (sy + 0.5) / kSamplesPerSide) / scale;
          const Rgb s = Sample(u, v, thread, cloth);
          sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b};
        }
      constexpr double kSamples = kSamplesPerSide * kSamplesPerSide;
      tile[at++] = Channel(sum.r / kSamples);
      tile[at++] = Channel(sum.g / kSamples);
      tile[at++] = Channel(sum.b / kSamples);
    }
  return tile;
}

std::vector<std::uint8_t> LookPng(const Pattern& pattern, int scale) {
  if (scale < kLeastLookScale || scale > kMostLookScale) throw Error(kRangeCheckError);
  if (pattern.Empty()) return {};
  const PictureModel& model = pattern.model;
  const int columns = pattern.Columns();
  // One tile for each entry that occurs; each row of the picture is copied from them.
  const Colour cloth = pattern.ClothColour();
  std::array<std::vector<std::uint8_t>, kPaletteSize> tiles;
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const auto e = static_cast<std::size_t>(entry);
    if (cells[e] == 0) continue;
    const std::optional<PatternThread>& named = pattern.threads[e];
    const bool bare = entry == pattern.ClothEntry() || !named;
    tiles[e] = StitchTile(bare ? std::nullopt : std::optional<Colour>(named->colour), cloth, scale);
  }

  const auto side = static_cast<std::size_t>(scale);
  return EncodeRgbPng(columns * scale, pattern.Rows() * scale, [&](int y, std::span<std::uint8_t> row) {
    const int cellRow = y / scale;
    const std::size_t tileRow = static_cast<std::size_t>(y % scale) * side * 3;
    for (int x = 0; x < columns; ++x) {
      const std::vector<std::uint8_t>& tile = tiles[static_cast<std::size_t>(model.grid.EntryAt(x, cellRow))];
      std::memcpy(row.data() + static_cast<std::size_t>(x) * side * 3, tile.data() + tileRow, side * 3);
    }
  });
}

}  // namespace kanvik
