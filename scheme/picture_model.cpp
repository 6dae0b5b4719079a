#include "scheme/picture_model.h"

#include <algorithm>

namespace kanvik {
namespace {

// Colours found so far in order of first appearance; a one-entry cache skips the search for
// runs of one colour, which is most of any picture.
class ColourCollector {
 public:
  // The lowest entry holding `c`, adding it when it is new.
  int IndexOf(Colour c) {
    if (count_ > 0 && c == palette_[static_cast<std::size_t>(lastIndex_)]) return lastIndex_;
    for (int i = 0; i < count_; ++i) {
      if (palette_[static_cast<std::size_t>(i)] == c) return lastIndex_ = i;
    }
    if (count_ == kPaletteSize) throw TooManyColoursError();
    palette_[static_cast<std::size_t>(count_)] = c;
    return lastIndex_ = count_++;
  }
  const Palette& Colours() const { return palette_; }
  int Count() const { return count_; }

 private:
  Palette palette_{};
  int count_ = 0;
  int lastIndex_ = 0;
};

}  // namespace

int BuildPaletteAndGrid(const Picture& picture, PictureModel& model) {
  if (picture.width > kMaxPictureSide || picture.height > kMaxPictureSide)
    throw OverLimitError(kPictureTooLargeMessage);
  const int width = picture.Empty() ? 0 : picture.width;
  const int height = picture.Empty() ? 0 : picture.height;

  // Both scans of the design (collect, then index) in one: the first match found for a
  // pixel is the lowest entry holding its colour, since entries are distinct.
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
