#include "chart/preview.h"

#include <array>

#include "formats/png_writer.h"
#include "threads/thread_use.h"

namespace kanvik {

std::vector<std::uint8_t> PreviewPng(const Engine& engine) {
  if (!engine.PictureOpened()) return {};
  const PictureModel& model = engine.Model();
  // The PNG's palette is the engine's, entry for entry, each replaced by its thread's colour, so
  // the cells' entry numbers are the pixels. Entries that do not occur stay black.
  const std::array<Colour, kPaletteSize> threadColours = ThreadColours(EntryThreads(engine, {}));

  // The grid's high bits hold the outline pass's flags.
  std::vector<std::uint8_t> indices(model.grid.Data(), model.grid.Data() + model.grid.Size());
  for (std::uint8_t& index : indices) index &= kColourIndexMask;
  return EncodeIndexedPng(model.grid.Columns(), model.grid.Rows(), threadColours, indices);
}

}  // namespace kanvik
