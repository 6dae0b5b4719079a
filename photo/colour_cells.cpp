/*
 * Reduces a picture's pixels to its distinct colours with their counts, then groups those colours
 * into a bounded number of cells by cutting the RGB cube into equal boxes. Boxes are chosen on RGB
 * bits, but centres are averaged in Lab, weighted by pixel count. The Lab values are passed in
 * separately and must run parallel to the counted colours, index for index.
 */
#include "photo/colour_cells.h"

#include <array>
#include <cstddef>

namespace kanvik::photo {
namespace {

// One pass of the radix sort of pixel numbers: stable by the byte at `shift` of their colours.
void SortByByte(const std::vector<Colour>& pixels, const std::vector<std::uint32_t>& from,
                std::vector<std::uint32_t>& to, int shift) {
  // Counts sit one place up, so after the running sum start[b] is the number of pixels with a byte
  // below b. For bytes 5, 3, 5 the starts are 1 for 5 and 0 for 3, and the pixels land at 1, 0, 2.
  // Equal bytes keep their order, which the later passes rely on.
  std::array<std::size_t, 257> start{};
  for (const std::uint32_t p : from) ++start[((pixels[p] >> shift) & 0xFF) + 1];
  for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  for (const std::uint32_t p : from) to[start[(pixels[p] >> shift) & 0xFF]++] = p;
}

// The box of a colour with `bits` bits kept of each channel.
std::uint32_t BoxOf(Colour c, int bits) {
  // Red takes the lowest bits and blue the highest: at 5 bits, (200, 16, 0) gives 25 + (2 << 5) =
  // 89. With 0 bits every colour falls in box 0.
  const int drop = 8 - bits;
  return (std::uint32_t{RedOf(c)} >> drop) | ((std::uint32_t{GreenOf(c)} >> drop) << bits) |
         ((std::uint32_t{BlueOf(c)} >> drop) << (2 * bits));
}

}  // namespace

CountedColours CountColours(const std::vector<Colour>& pixels) {
  // A radix sort of the pixel numbers by their 24-bit colours, then runs of equal colours.
  std::vector<std::uint32_t> order(pixels.size());
  std::vector<std::uint32_t> scratch(pixels.size());
  for (std::size_t p = 0; p < order.size(); ++p) order[p] = static_cast<std::uint32_t>(p);
  SortByByte(pixels, order, scratch, 0);
  SortByByte(pixels, scratch, order, 8);
  // Three passes, lowest byte first, leave the final order in `scratch`, so the distinct colours
  // come out ascending.
  SortByByte(pixels, order, scratch, 16);
  CountedColours counted;
  counted.colourOfPixel.resize(pixels.size());
  for (const std::uint32_t p : scratch) {
    if (counted.colours.empty() || counted.colours.back().colour != pixels[p])
      counted.colours.push_back({pixels[p], 1});
    else
      ++counted.colours.back().count;
    counted.colourOfPixel[p] = static_cast<std::int32_t>(counted.colours.size() - 1);
  }
  return counted;
}

// The pixel-weighted mean colours of the occupied boxes with `bits` bits of each channel kept.
std::vector<Lab> BoxCentres(const std::vector<ColourCount>& colours, const std::vector<Lab>& labs, int bits) {
  std::vector<Lab> sums(std::size_t{1} << (3 * bits));
  std::vector<double> weights(sums.size(), 0.0);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::uint32_t box = BoxOf(colours[i].colour, bits);
    const double w = colours[i].count;
    weights[box] += w;
    sums[box].L += w * labs[i].L;
    sums[box].a += w * labs[i].a;
    sums[box].b += w * labs[i].b;
  }
  std::vector<Lab> centres;
  for (std::size_t box = 0; box < sums.size(); ++box)
    if (weights[box] > 0)
      centres.emplace_back(sums[box].L / weights[box], sums[box].a / weights[box], sums[box].b / weights[box]);
  return centres;
}

ColourCells GatherCells(const std::vector<ColourCount>& colours, const std::vector<Lab>& labs, int maxCells) {
  int bits = 5;
  std::vector<std::int32_t> cellOfBox;
  int cells = 0;
  for (;; --bits) {
    cellOfBox.assign(std::size_t{1} << (3 * bits), -1);
    for (const ColourCount& colour : colours) cellOfBox[BoxOf(colour.colour, bits)] = 0;
    cells = 0;
    for (std::int32_t& cell : cellOfBox)
      if (cell == 0) cell = cells++;
    // One bit a channel is the coarsest grid, so up to 8 cells can remain even when maxCells is
    // smaller.
    if (cells <= maxCells || bits == 1) break;
  }

  ColourCells result;
  result.centre.assign(static_cast<std::size_t>(cells), Lab{});
  result.weight.assign(static_cast<std::size_t>(cells), 0.0);
  result.cellOf.reserve(colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::int32_t cell = cellOfBox[BoxOf(colours[i].colour, bits)];
    result.cellOf.push_back(cell);
    const auto c = static_cast<std::size_t>(cell);
    const double w = colours[i].count;
    result.weight[c] += w;
    result.centre[c].L += w * labs[i].L;
    result.centre[c].a += w * labs[i].a;
    result.centre[c].b += w * labs[i].b;
  }
  // The sums become means; a cell exists only where some colour fell, so counts of at least 1 keep
  // the divisor above zero.
  for (std::size_t c = 0; c < result.centre.size(); ++c) {
    const Lab& sum = result.centre[c];
    const double w = result.weight[c];
    result.centre[c] = Lab{sum.L / w, sum.a / w, sum.b / w};
  }
  // Coarser grids start two bits down: from 5 bits they are 3, 2, 1 and 0, the last being the mean
  // of the whole picture. From 1 bit there are none.
  for (int coarser = bits - 2; coarser >= 0; --coarser) {
    const std::vector<Lab> centres = BoxCentres(colours, labs, coarser);
    result.coarseCentres.insert(result.coarseCentres.end(), centres.begin(), centres.end());
  }
  return result;
}

}  // namespace kanvik::photo
