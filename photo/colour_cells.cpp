#include "photo/colour_cells.h"

#include <array>
#include <cstddef>

namespace kanvik::photo {
namespace {

// One pass of the radix sort: stable by the byte at `shift`.
void SortByByte(const std::vector<Colour>& from, std::vector<Colour>& to, int shift) {
  std::array<std::size_t, 257> start{};
  for (const Colour c : from) ++start[((c >> shift) & 0xFF) + 1];
  for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  for (const Colour c : from) to[start[(c >> shift) & 0xFF]++] = c;
}

// The box of a colour with `bits` bits kept of each channel.
std::uint32_t BoxOf(Colour c, int bits) {
  const int drop = 8 - bits;
  return (std::uint32_t{RedOf(c)} >> drop) | ((std::uint32_t{GreenOf(c)} >> drop) << bits) |
         ((std::uint32_t{BlueOf(c)} >> drop) << (2 * bits));
}

}  // namespace

std::vector<ColourCount> CountColours(const std::vector<Colour>& pixels) {
  // A radix sort of the 24-bit values, then runs of equal values.
  std::vector<Colour> sorted(pixels.size());
  std::vector<Colour> scratch(pixels.size());
  SortByByte(pixels, scratch, 0);
  SortByByte(scratch, sorted, 8);
  SortByByte(sorted, scratch, 16);
  std::vector<ColourCount> counts;
  for (const Colour c : scratch) {
    if (counts.empty() || counts.back().colour != c)
      counts.push_back({c, 1});
    else
      ++counts.back().count;
  }
  return counts;
}

ColourCells GatherCells(const std::vector<ColourCount>& colours, const std::vector<LabPoint>& labs, int maxCells) {
  int bits = 5;
  std::vector<std::int32_t> cellOfBox;
  int cells = 0;
  for (;; --bits) {
    cellOfBox.assign(std::size_t{1} << (3 * bits), -1);
    for (const ColourCount& colour : colours) cellOfBox[BoxOf(colour.colour, bits)] = 0;
    cells = 0;
    for (std::int32_t& cell : cellOfBox)
      if (cell == 0) cell = cells++;
    if (cells <= maxCells || bits == 1) break;
  }

  ColourCells result;
  result.centre.assign(static_cast<std::size_t>(cells), LabPoint{});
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
  for (std::size_t c = 0; c < result.centre.size(); ++c) {
    const LabPoint& sum = result.centre[c];
    const double w = result.weight[c];
    result.centre[c] = MakeLabPoint(Lab{sum.L / w, sum.a / w, sum.b / w});
  }
  return result;
}

}  // namespace kanvik::photo
