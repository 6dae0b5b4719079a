#include "chart/preview.h"

#include <array>

#include "formats/png_writer.h"
#include "threads/entry_threads.h"

namespace kanvik {

std::vector<std::uint8_t> PreviewPng(const Pattern& pattern) {
  if (pattern.Empty()) return {};
  // The PNG's palette is the pattern's, entry for entry, each replaced by its colour as
  // stitched, so the cells' entry numbers are the pixels. Entries that do not occur stay black.
  const std::array<Colour, kPaletteSize> colours = ThreadColours(pattern);
  std::vector<std::uint8_t> indices(pattern.model.grid.Size());
  const std::uint8_t* cell = pattern.model.grid.Data();
  for (std::uint8_t& index : indices) index = *cell++ & kColourIndexMask;
  return EncodeIndexedPng(pattern.Columns(), pattern.Rows(), colours, indices);
}

}  // namespace kanvik
