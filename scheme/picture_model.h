#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "raster/colour.h"
#include "raster/error.h"
#include "raster/over_limit.h"
#include "raster/picture.h"

namespace kanvik {

constexpr int kPaletteSize = 32;
using Palette = std::array<Colour, kPaletteSize>;

/// The palette entry of a cell byte (its higher bits are always clear).
constexpr std::uint8_t kColourIndexMask = 0x1F;

/// The message shown for a picture of more than 32 colours.
inline constexpr const char* kTooManyColoursMessage = "Ваша картинка более 32-х цветов";

/// The program's own refusal: a 33rd distinct colour was met.
class TooManyColoursError : public Error {
 public:
  TooManyColoursError() : Error(kTooManyColoursMessage) {}
};

/// One byte per pixel naming the pixel's palette entry, row by row from the top.
class CellGrid {
 public:
  CellGrid() = default;
  CellGrid(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {}

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  /// Bounds-checked access; throws Error kRangeCheckError outside the grid.
  std::uint8_t& At(int x, int y) { return cells_[Index(x, y)]; }
  std::uint8_t At(int x, int y) const { return cells_[Index(x, y)]; }
  /// The palette entry of a cell; bounds-checked like At.
  int EntryAt(int x, int y) const { return At(x, y) & kColourIndexMask; }
  /// Unchecked access for loops that stay inside the grid.
  std::uint8_t* Data() { return cells_.data(); }
  const std::uint8_t* Data() const { return cells_.data(); }
  std::size_t Size() const { return cells_.size(); }

  bool operator==(const CellGrid&) const = default;

 private:
  std::size_t Index(int x, int y) const {
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) throw Error(kRangeCheckError);
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
  }

  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint8_t> cells_;
};

/// The picture model: palette, cell grid and the grid's last column and row.
struct PictureModel {
  /// The state before any picture: all entries black, one cell naming entry 0.
  PictureModel() : grid(1, 1) { palette.fill(kBlack); }

  Palette palette{};
  CellGrid grid;
  int lastColumn = 0;  // width - 1; -1 for an empty picture
  int lastRow = 0;     // height - 1; -1 for an empty picture
};

/// Builds the model of a picture: its distinct colours in order of first appearance (row by row
/// from the top left), and each pixel's entry. Returns the number of colours found. Throws
/// TooManyColoursError at a 33rd colour and OverLimitError for a picture over 500 x 500;
/// `model` is left as it was in both cases.
int BuildPaletteAndGrid(const Picture& picture, PictureModel& model);

}  // namespace kanvik
