#include "scheme/picture_model.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace kanvik {
namespace {

// Colours found so far in order of first appearance, found again through a small open-addressing
// hash of twice the palette's size (so a free slot always ends a probe); a one-entry cache skips
// even that for runs of one colour, which is most of any picture.
class ColourCollector {
 public:
  ColourCollector() { slot_.fill(kFree); }

  // The entry holding `c`, adding it when it is new.
  int IndexOf(Colour c) {
    if (count_ > 0 && c == palette_[static_cast<std::size_t>(lastIndex_)]) return lastIndex_;
    std::size_t s = SlotOf(c);
    for (; slot_[s] != kFree; s = (s + 1) % slot_.size())
      if (palette_[static_cast<std::size_t>(slot_[s])] == c) return lastIndex_ = slot_[s];
    if (count_ == kPaletteSize) throw TooManyColoursError();
    palette_[static_cast<std::size_t>(count_)] = c;
    slot_[s] = static_cast<std::uint8_t>(count_);
    return lastIndex_ = count_++;
  }
  const Palette& Colours() const { return palette_; }
  int Count() const { return count_; }

 private:
  static constexpr std::uint8_t kFree = 0xFF;
  static constexpr std::size_t kSlots = 2 * static_cast<std::size_t>(kPaletteSize);

  // Fibonacci hashing: the top bits of the colour times 2^32 / golden ratio.
  static std::size_t SlotOf(Colour c) {
    static_assert(kSlots == 64, "the shift takes the top 6 bits");
    return static_cast<std::size_t>((static_cast<std::uint32_t>(c) * 2654435769U) >> 26);
  }

  Palette palette_{};
  std::array<std::uint8_t, kSlots> slot_{};
  int count_ = 0;
  int lastIndex_ = 0;
};

}  // namespace

int BuildPaletteAndGrid(const Picture& picture, PictureModel& model) {
  if (picture.width > kMaxPictureSide || picture.height > kMaxPictureSide)
    throw OverLimitError(kPictureTooLargeMessage);
  const int width = picture.Empty() ? 0 : picture.width;
  const int height = picture.Empty() ? 0 : picture.height;

  // The colours collected and the cells indexed in one scan: entries are distinct, so the entry
  // found for a pixel is the only one holding its colour.
  ColourCollector collector;
  CellGrid grid(width, height);
  std::uint8_t* cell = grid.Data();
  for (const Colour c : picture.pixels) *cell++ = static_cast<std::uint8_t>(collector.IndexOf(c));

  model.palette = collector.Colours();
  model.grid = std::move(grid);
  model.lastColumn = width - 1;
  model.lastRow = height - 1;
  return collector.Count();
}

}  // namespace kanvik
