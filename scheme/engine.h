#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "glyphs/glyph_set.h"
#include "raster/colour_image.h"
#include "raster/mono_image.h"
#include "raster/picture.h"
#include "scheme/key_table.h"
#include "scheme/outline.h"
#include "scheme/picture_model.h"

namespace kanvik {

/// The application-wide cursor the engine asks for while it works.
enum class Cursor { Default, Hourglass, Drag };

/// The size of the scheme control before it holds a bitmap of its own, and so of the blank
/// scheme a swap draws on before any picture is opened.
inline constexpr int kBlankSchemeWidth = 601;
inline constexpr int kBlankSchemeHeight = 257;

/// What an opened picture gave.
struct OpenSummary {
  int width = 0;
  int height = 0;
  int colours = 0;
};

/// The one owner of the program's long-lived state: the source picture, the model, the glyph
/// set, the table layout, the pick-up state and both drawings. The window and the command-line
/// tool only forward actions to it and show or save what it holds.
class Engine {
 public:
  using CursorHandler = std::function<void(Cursor)>;
  using FramedHandler = Outliner::FramedHandler;

  /// Loads the glyph set and lays out the table; no picture, no scheme, no table image yet.
  Engine();

  /// Called whenever the engine sets the application-wide cursor.
  void SetCursorHandler(CursorHandler handler) { cursorHandler_ = std::move(handler); }

  /// Takes a decoded picture: builds the model, makes and draws the scheme, then draws the
  /// table. Throws TooManyColoursError or OverLimitError with every part of the state as it was.
  OpenSummary Open(Picture picture);
  /// True once a picture has been opened (the outline and save actions are then available).
  bool PictureOpened() const { return pictureOpened_; }

  /// Redraws the whole scheme (removing any outlines). Shows the hourglass while it runs.
  void DrawScheme();
  /// One outline pass: flags cleared, full redraw, then every area of more than `threshold`
  /// cells framed, `onFramed` called after each with the scheme pixels it changed.
  /// Returns the number of areas framed.
  int OutlinePass(int threshold, const FramedHandler& onFramed = {});
  /// Exchanges the symbols of two palette entries and redraws the scheme and the table.
  void SwapSymbols(int entryA, int entryB);

  /// The table entry under a table-image position, or -1.
  int EntryAt(int x, int y) const { return kanvik::EntryAt(tableCells_, x, y); }
  /// A mouse press on the table image: picks up the entry under it (drag cursor), if any.
  void PressTable(int x, int y);
  /// A mouse release for the table image, wherever the pointer is: dropping the picked-up entry
  /// on another swaps their symbols. Every release ends the pick-up and sets the default cursor.
  /// Returns true when symbols were swapped.
  bool ReleaseTable(int x, int y);
  /// The entry picked up, or -1.
  int DragSource() const { return dragSource_; }

  const Picture& SourcePicture() const { return source_; }
  const PictureModel& Model() const { return model_; }
  const GlyphSet& Glyphs() const { return glyphs_; }
  const TableCells& Cells() const { return tableCells_; }
  /// False until the first open or swap creates the scheme image.
  bool HasScheme() const { return hasScheme_; }
  const MonoImage& SchemeImage() const { return scheme_; }
  /// The cell edges framed by the last outline pass, as the scheme shows them: empty after any
  /// redraw (an open, a swap, the start of the next pass).
  const FrameLines& Frames() const { return outliner_.Frames(); }
  /// False until the first table drawing creates the table image.
  bool HasTable() const { return hasTable_; }
  const ColourImage& TableImage() const { return table_; }

 private:
  void SetCursor(Cursor cursor) const;
  void DrawTable();

  CursorHandler cursorHandler_;
  GlyphSet glyphs_;
  TableCells tableCells_;
  Picture source_;
  PictureModel model_;
  Outliner outliner_;
  MonoImage scheme_;
  ColourImage table_;
  bool hasScheme_ = false;
  bool hasTable_ = false;
  bool pictureOpened_ = false;
  int dragSource_ = -1;
};

}  // namespace kanvik
