/*
 * Ranks a picture's colours by how often they occur, and draws a rough version of a picture at
 * stitch size in a given palette. The drawing takes one source pixel per stitch and looks its
 * colour up in a table local to the call. The costly palette search runs only when a cell is still
 * unfilled.
 */
#include "app/preview_sketch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>

namespace kanvik {
namespace {

// Colours are matched by their top five bits a channel: a table of 32768 cells, each filled
// the first time a stitch falls in it.
constexpr int kCellBits = 5;
constexpr int kCells = 1 << (3 * kCellBits);
constexpr std::uint8_t kUnfilled = 0xFF;

// Packs the top five bits of each channel into one index. Red 200, green 100, blue 50 become 25,
// 12, 6, so the cell is 25 * 1024 + 12 * 32 + 6 = 25990.
int CellOf(Colour colour) {
  constexpr int kDrop = 8 - kCellBits;
  return ((RedOf(colour) >> kDrop) << (2 * kCellBits)) | ((GreenOf(colour) >> kDrop) << kCellBits) |
         (BlueOf(colour) >> kDrop);
}

// The weighted squared distance counts green most and red least. The strict comparison keeps the
// earlier entry on a tie. The index is returned in one byte, and an empty palette would give 0, so
// the caller rules that out first.
std::uint8_t NearestIndex(Colour colour, const std::vector<Colour>& palette) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int red = RedOf(colour) - RedOf(palette[i]);
    const int green = GreenOf(colour) - GreenOf(palette[i]);
    const int blue = BlueOf(colour) - BlueOf(palette[i]);
    const int distance = 2 * red * red + 4 * green * green + 3 * blue * blue;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

std::vector<Colour> ColoursByUse(const Picture& reduced) {
  std::map<Colour, long> uses;
  for (const Colour colour : reduced.pixels) ++uses[colour];
  std::vector<std::pair<Colour, long>> byUse(uses.begin(), uses.end());
  // The map yields colours in ascending order and the stable sort keeps that order among equal
  // counts.
  std::stable_sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<Colour> colours;
  colours.reserve(byUse.size());
  for (const auto& [colour, count] : byUse) colours.push_back(colour);
  return colours;
}

Picture SketchOfReduction(const Picture& picture, StitchSize size, const std::vector<Colour>& palette) {
  if (picture.Empty() || palette.empty() || size.width <= 0 || size.height <= 0) return {};
  Picture sketch{size.width, size.height, {}};
  sketch.pixels.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
  std::array<std::uint8_t, kCells> nearest;
  nearest.fill(kUnfilled);
  for (int y = 0; y < size.height; ++y) {
    // Samples the source row under the stitch's centre: 10 rows onto 4 stitches give rows 1, 3, 6
    // and 8. With equal heights it gives y itself.
    const int sourceY = static_cast<int>((static_cast<long long>(2 * y + 1) * picture.height) / (2LL * size.height));
    for (int x = 0; x < size.width; ++x) {
      const int sourceX = static_cast<int>((static_cast<long long>(2 * x + 1) * picture.width) / (2LL * size.width));
      const Colour colour = picture.At(sourceX, sourceY);
      std::uint8_t& index = nearest[static_cast<std::size_t>(CellOf(colour))];
      // The first colour to reach a cell decides its palette entry; later colours in that cell
      // reuse it, even if their own nearest entry differs.
      if (index == kUnfilled) index = NearestIndex(colour, palette);
      sketch.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) + static_cast<std::size_t>(x)] =
          palette[index];
    }
  }
  return sketch;
}

}  // namespace kanvik
