#pragma once

#include <array>
#include <functional>
#include <vector>

#include "glyphs/glyph_set.h"
#include "raster/mono_image.h"
#include "scheme/picture_model.h"

namespace kanvik {

/// A rectangle of image pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

/// The solid lines an outline pass drew, by cell edge: each cell keeps its left and its top
/// edge (a cell's right and lower edges are its neighbours' left and top). Empty means none.
class FrameLines {
 public:
  static constexpr std::uint8_t kLeft = 1;
  static constexpr std::uint8_t kTop = 2;

  /// No lines at all.
  void Clear() { sides_.clear(); }
  /// No lines yet on a grid of `columns` x `rows` cells.
  void Reset(int columns, int rows);
  /// Marks one edge of the cell at (x, y) inside the grid.
  void Add(int x, int y, std::uint8_t side) { sides_[Index(x, y)] |= side; }
  /// True when the edge `side` of the cell at (x, y) was drawn; false outside the grid.
  bool Has(int x, int y, std::uint8_t side) const;
  bool Empty() const { return sides_.empty(); }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
  }

  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint8_t> sides_;
};

/// Frames same-colour areas on the scheme. Owns the work stack of the count and the runs of
/// cells it marked, so that a pass allocates nothing once they have grown.
class Outliner {
 public:
  using FramedHandler = std::function<void(const PixelRect& changed)>;
  /// Called before and after each area is framed.
  struct Hooks {
    std::function<void()> framing;
    FramedHandler framed;
  };

  /// Counts the 4-connected area of cells equal to `b` around (x, y), marks it with
  /// kRegionFlag and returns its size (0 when (x, y) is outside or differs from `b`).
  int CountRegion(PictureModel& model, std::uint8_t b, int x, int y);
  /// Turns kRegionFlag of the marked cells into kVisitedFlag.
  void RetireRegion(PictureModel& model);

  /// One seed scan over every cell, column by column: each area of more than `threshold`
  /// cells is framed, with `hooks.framing` called before and `hooks.framed` after. Expects a freshly drawn scheme and flag-free cells; clears
  /// the flags again at the end. Returns the number of areas framed.
  /// Every edge drawn is recorded in `frames`, which starts the pass empty.
  int FrameAreas(PictureModel& model, const GlyphSet& glyphs, MonoImage& scheme, int threshold,
                 const Hooks& hooks, FrameLines& frames);

 private:
  /// ANDs the edge pieces onto every side of the marked area that has a neighbour outside it,
  /// and returns the scheme pixels it touched.
  PixelRect OutlineRegion(const PictureModel& model, MonoImage& scheme, FrameLines& frames);

  std::array<InkStamp, 4> edges_;  // KW-L, KW-U, KW-R, KW-D
  struct CellAt {
    int x;
    int y;
  };
  struct Span {
    int y;
    int first;  // columns first to last, both included
    int last;
  };
  std::vector<CellAt> seeds_;  // cells still to grow into runs
  std::vector<Span> spans_;    // the runs of the area being counted
  std::vector<std::uint8_t> framedCells_;  // 1 for each cell of an area framed in this pass
};

/// Clears bits 5 to 7 of every cell.
void ClearFlags(PictureModel& model);

}  // namespace kanvik
