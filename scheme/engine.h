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
#include "scheme/pattern.h"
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

/// The one owner of the program's long-lived state: the pattern (model, symbols, frames,
/// threads, cloth), the source picture, the glyph set, the table layout, the pick-up state and
/// both drawings. The window and the command-line tool only forward actions to it and show or
/// save what it holds.
class Engine {
 public:
  using CursorHandler = std::function<void(Cursor)>;
  using FramedHandler = Outliner::FramedHandler;

  /// Loads the glyph set and lays out the table; no picture, no scheme, no table image yet.
  Engine();

  /// Called whenever the engine sets the application-wide cursor.
  void SetCursorHandler(CursorHandler handler) { cursorHandler_ = std::move(handler); }

  /// Takes a decoded picture as it is: builds the model, makes and draws the scheme, then draws
  /// the table. The pattern names no threads. Throws TooManyColoursError or OverLimitError with
  /// every part of the state as it was.
  OpenSummary Open(Picture picture);
  /// Where an opened pattern's symbol assignment comes from.
  enum class SymbolSource {
    Kept,         ///< the assignment the engine has, swaps included, as for a picture taken as it is
    FromPattern,  ///< the pattern's own (the blank given to the cloth, symbols chosen to read)
  };
  /// Takes a pattern made from `source` (its model built from it, its threads chosen), then
  /// makes and draws the scheme and the table as Open(Picture) does. Throws OverLimitError for
  /// a model over 500 x 500, with the state as it was.
  OpenSummary Open(Pattern pattern, Picture source, SymbolSource symbols = SymbolSource::Kept);
  /// True once a picture has been opened (the outline and save actions are then available).
  bool PictureOpened() const { return pictureOpened_; }

  /// Redraws the whole scheme (removing any outlines). Shows the hourglass while it runs.
  void DrawScheme();
  /// One outline pass: a full redraw, then every area of more than `threshold` cells framed,
  /// `onFramed` called after each with the scheme pixels it changed; without `onFramed` every
  /// frame is drawn in one sweep, to the same pixels. Returns the number of areas framed.
  int OutlinePass(int threshold, const FramedHandler& onFramed = {});
  /// Exchanges the symbols of two palette entries and redraws the scheme and the table.
  void SwapSymbols(int entryA, int entryB);
  /// Exchanges symbols so that colours whose cells touch show symbols that look unlike (see
  /// ChooseReadableSymbols in scheme/symbol_contrast.h), then redraws the scheme and the table.
  /// The blank stays where it is, and with it the cloth.
  void ChooseReadableSymbols();
  /// Names the thread an entry is stitched in; the cloth's entry so named is stitched from then
  /// on. The scheme and the table do not change: they show the picture's colours. Throws Error
  /// kRangeCheckError past entry 31.
  void SetThread(int entry, PatternThread thread);
  /// Marks an entry as the cloth, its cells left unstitched and the cloth of its colour; -1 marks
  /// none, so that every entry is stitched. The scheme and the table do not change. Throws Error
  /// kRangeCheckError past entry 31.
  void MarkCloth(int entry);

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

  /// The pattern of the picture opened; before any, a pattern without cells.
  const Pattern& GetPattern() const;
  const Picture& SourcePicture() const { return source_; }
  const PictureModel& Model() const { return pattern_.model; }
  const SymbolAssignment& Symbols() const { return pattern_.symbols; }
  const GlyphSet& Glyphs() const { return glyphs_; }
  const TableCells& Cells() const { return tableCells_; }
  /// False until the first open or swap creates the scheme image.
  bool HasScheme() const { return hasScheme_; }
  const MonoImage& SchemeImage() const { return scheme_; }
  /// The cell edges framed by the last outline pass, as the scheme shows them: empty after any
  /// redraw (an open, a swap, the start of the next pass).
  const FrameLines& Frames() const { return pattern_.frames; }
  /// False until the first table drawing creates the table image.
  bool HasTable() const { return hasTable_; }
  const ColourImage& TableImage() const { return table_; }

 private:
  void SetCursor(Cursor cursor) const;
  void MakeSchemeIfNone();
  void DrawTable();

  CursorHandler cursorHandler_;
  GlyphSet glyphs_;
  TableCells tableCells_;
  Pattern pattern_;
  Picture source_;
  Outliner outliner_;
  MonoImage scheme_;
  ColourImage table_;
  bool hasScheme_ = false;
  bool hasTable_ = false;
  bool pictureOpened_ = false;
  int dragSource_ = -1;
};

}  // namespace kanvik
