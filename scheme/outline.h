#pragma once

#include <array>
#include <functional>
#include <vector>

#include "glyphs/glyph_set.h"
#include "raster/mono_image.h"
#include "raster/rect.h"
#include "scheme/picture_model.h"
#include "scheme/scheme_image.h"

namespace kanvik {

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
  /// Marks one edge of `count` cells from (x, y) rightwards, all inside the grid.
  void AddAlong(int x, int y, int count, std::uint8_t side) {
    std::uint8_t* cells = sides_.data() + Index(x, y);
    for (int i = 0; i < count; ++i) cells[i] |= side;
  }
  /// Marks one edge of the cells of row y at each of the columns `xs`, all inside the grid.
  void AddAt(const std::vector<int>& xs, int y, std::uint8_t side) {
    std::uint8_t* row = sides_.data() + Index(0, y);
    for (const int x : xs) row[x] |= side;
  }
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

/// Frames same-colour areas on the scheme. Owns its work buffers (the runs, the areas, the
/// edges to draw), so that a pass allocates nothing once they have grown.
class Outliner {
 public:
  using FramedHandler = std::function<void(const Rect& changed)>;
  /// Called before and after each area is framed.
  struct Hooks {
    std::function<void()> framing;
    FramedHandler framed;
  };

  /// Frames each 4-connected area of one entry of more than `threshold` cells, in the order of
  /// a seed scan column by column (an area comes when the scan meets its first cell), on a
  /// freshly drawn scheme: every side an area shares with a cell outside it is drawn with the
  /// edge glyph of that side, unless an area framed earlier drew that line already.
  /// `hooks.framing` is called before each area and `hooks.framed` after it, with the scheme
  /// pixels its lines touched. Cells are read by their entry (flag bits ignored). Every edge
  /// drawn is recorded in `frames`, which starts the pass empty. Returns the number of areas
  /// framed. Without hooks every area is framed first and all lines are drawn in one sweep
  /// down the scheme, with the same pixels and lines as area by area; `loop` chooses the
  /// sweep's loop as it does DrawScheme's.
  int FrameAreas(const PictureModel& model, const GlyphSet& glyphs, MonoImage& scheme, int threshold,
                 const Hooks& hooks, FrameLines& frames, SchemeLoop loop = SchemeLoop::Fastest);

  /// DrawScheme and then FrameAreas without hooks, to the same pixels and lines, but on a scheme
  /// of the grid's own size the lines go on as DrawScheme's ink, as it draws each cell row.
  int DrawAndFrame(const PictureModel& model, const SymbolAssignment& symbols, const GlyphSet& glyphs,
                   MonoImage& scheme, int threshold, FrameLines& frames, SchemeLoop loop = SchemeLoop::Fastest);

 private:
  // Cells first to last of each row of a band (neighbouring rows alike), all of one entry.
  struct Run {
    int first;
    int last;
    int entry;
  };
  // What is known of an area, kept at its root run: its size, and the first cell the seed scan
  // meets (the lowest row of its leftmost column) as column * rows + row.
  struct Area {
    int cells;
    int firstCell;
  };
  // A stretch of cell edges drawn with one piece: `count` cells from (x, y), downwards for the
  // left and right pieces, rightwards for the upper and lower ones.
  struct Edge {
    int x;
    int y;
    int count;
    FrameGlyph piece;
  };
  struct Pending {
    int rank;  // of the area that draws the edge
    Edge edge;
  };

  bool StartPass(const PictureModel& model, const GlyphSet& glyphs, FrameLines& frames);
  void FindRuns(const PictureModel& model);
  int Root(int run);
  void Join(int runA, int runB);
  template <typename Meet>
  void WalkBands(int band, Meet meet) const;
  void JoinAreas(const PictureModel& model);
  int RankFramedAreas(int columns, int threshold);
  void CollectEdges(int framed, int columns);
  void AddEdge(int runA, int runB, const Edge& ifA, const Edge& ifB, std::size_t joinable);
  Rect DrawArea(int area, MonoImage& scheme, FrameLines& frames);
  void DrawStretch(const Edge& stretch, MonoImage& scheme) const;
  bool PiecesShareTheirLines() const;
  int MarkFramedRuns(int threshold);
  void AddLine(int row, int from, int to, std::vector<std::uint32_t>& chunks);
  void ClearLines(int row, std::vector<std::uint32_t>& chunks);
  void GatherLines(int b, FrameLines& frames);
  void BeginSweep(const MonoImage& scheme);
  void SweepLines(MonoImage& scheme, FrameLines& frames, SchemeLoop loop);
  bool LinesAreCellRowInk() const;
  void InkOfCellRow(int y, FrameLines& frames, CellRowInk& ink);

  std::array<std::vector<Rect>, 4> pieceInk_;  // KW-L, KW-U, KW-R, KW-D as rectangles
  std::vector<Run> runs_;                      // band by band, left to right
  std::vector<int> bandStart_;                 // the first run of each band, and the end
  std::vector<int> bandTop_;                   // the first row of each band, and the rows
  std::vector<std::uint64_t> startBits_;       // per band, a bit for each column where a run starts
  int rowWords_ = 0;                           // words of startBits_ a band
  std::vector<int> parent_;                    // per run: a run of the same area, towards its root
  std::vector<Area> areas_;                    // per run, the area's while it is a root
  std::vector<int> rootRank_;                  // per root run: its place among the framed areas
  std::vector<int> runRank_;                   // per run: its area's rank
  std::vector<int> framed_;                    // the framed areas' roots, in the seed scan's order
  std::vector<int> sortBuffer_;
  std::vector<int> bucketStart_;
  std::vector<Pending> pending_;  // the edges to draw, then grouped by the area that draws them
  std::vector<Pending> pendingBuffer_;
  std::vector<int> edgeStart_;    // the first edge of each framed area, and the end
  std::vector<std::size_t> sideAt_;  // per column: the side stretch last drawn there
  std::vector<std::uint8_t> framedRun_;  // per run: 1 when its area is framed (the sweep)
  // The sweep's lines of one band, as ink on rows of whole chunks of 64 bytes: the side lines,
  // which every cell row of the band has, the upper lines of its first row, and that row's
  // lines joined with the side lines of the band above, for DrawScheme's ink.
  static constexpr int kSideRow = 0;
  static constexpr int kUpperRow = 1;
  static constexpr int kJoinedRow = 2;
  MonoImage lineBits_;
  int lineWidth_ = 0;                       // the scheme's width: lines end there
  std::vector<std::uint32_t> sideChunks_;   // the chunks of the side row with ink
  std::vector<std::uint32_t> upperChunks_;  // and of the upper row
  std::vector<int> sideColumns_;           // the columns a band's side lines go before
  int sweepBand_ = 0;                       // the band whose lines lineBits_ holds
};

}  // namespace kanvik
