#include "scheme/engine.h"

#include <utility>

#include "scheme/scheme_image.h"
#include "scheme/symbol_contrast.h"

namespace kanvik {

namespace {

// What the outputs see before any picture: no cells at all, not the one-cell start model.
Pattern NoPicture() {
  Pattern none;
  none.model.grid = CellGrid(0, 0);
  none.model.lastColumn = -1;
  none.model.lastRow = -1;
  return none;
}

}  // namespace

Engine::Engine() : tableCells_(LayOutTable()) {}

const Pattern& Engine::GetPattern() const {
  static const Pattern none = NoPicture();
  return pictureOpened_ ? pattern_ : none;
}

void Engine::SetCursor(Cursor cursor) const {
  if (cursorHandler_) cursorHandler_(cursor);
}

OpenSummary Engine::Open(Picture picture) {
  Pattern pattern;
  BuildPaletteAndGrid(picture, pattern.model);
  return Open(std::move(pattern), std::move(picture));
}

OpenSummary Engine::Open(Pattern pattern, Picture source, SymbolSource symbols) {
  if (pattern.Columns() > kMaxPictureSide || pattern.Rows() > kMaxPictureSide)
    throw OverLimitError(kPictureTooLargeMessage);
  MonoImage scheme = MakeSchemeImage(pattern.model);
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  int colours = 0;
  for (const long count : cells) colours += count > 0 ? 1 : 0;

  // The assignment outlives a picture taken as it is: swaps stay until swapped back.
  if (symbols == SymbolSource::Kept) pattern.symbols = pattern_.symbols;
  pattern_ = std::move(pattern);
  source_ = std::move(source);
  scheme_ = std::move(scheme);
  hasScheme_ = true;
  DrawScheme();
  pictureOpened_ = true;
  DrawTable();
  return {pattern_.Columns(), pattern_.Rows(), colours};
}

void Engine::MakeSchemeIfNone() {
  if (hasScheme_) return;
  // A swap before any picture draws the one-cell start model on a blank control-sized image.
  scheme_ = MonoImage(kBlankSchemeWidth, kBlankSchemeHeight);
  hasScheme_ = true;
}

void Engine::DrawScheme() {
  MakeSchemeIfNone();
  SetCursor(Cursor::Hourglass);
  pattern_.frames.Clear();
  kanvik::DrawScheme(pattern_.model, pattern_.symbols, glyphs_, scheme_);
  SetCursor(Cursor::Default);
}

int Engine::OutlinePass(int threshold, const FramedHandler& onFramed) {
  pattern_.frameThreshold = threshold;
  if (!onFramed) {
    // Nobody repaints between areas: the scheme is redrawn with every frame drawn on each cell
    // row as it is done, under one hourglass.
    MakeSchemeIfNone();
    SetCursor(Cursor::Hourglass);
    const int framed =
        outliner_.DrawAndFrame(pattern_.model, pattern_.symbols, glyphs_, scheme_, threshold, pattern_.frames);
    SetCursor(Cursor::Default);
    return framed;
  }
  DrawScheme();
  // The hourglass shows while each area is framed; the caller repaints after each one.
  Outliner::Hooks hooks;
  hooks.framing = [this] { SetCursor(Cursor::Hourglass); };
  hooks.framed = [this, &onFramed](const Rect& changed) {
    SetCursor(Cursor::Default);
    onFramed(changed);
  };
  return outliner_.FrameAreas(pattern_.model, glyphs_, scheme_, threshold, hooks, pattern_.frames);
}

void Engine::SwapSymbols(int entryA, int entryB) {
  pattern_.symbols.Exchange(entryA, entryB);
  DrawScheme();
  DrawTable();
}

void Engine::ChooseReadableSymbols() {
  kanvik::ChooseReadableSymbols(pattern_.model, pattern_.symbols);
  DrawScheme();
  DrawTable();
}

void Engine::SetThread(int entry, PatternThread thread) {
  if (entry < 0 || entry >= kPaletteSize) throw Error(kRangeCheckError);
  pattern_.threads[static_cast<std::size_t>(entry)] = std::move(thread);
  if (entry == pattern_.clothEntry) pattern_.clothEntry = -1;
}

void Engine::MarkCloth(int entry) {
  if (entry < -1 || entry >= kPaletteSize) throw Error(kRangeCheckError);
  pattern_.clothEntry = entry;
  if (entry >= 0) pattern_.clothColour = pattern_.model.palette[static_cast<std::size_t>(entry)];
}

void Engine::DrawTable() {
  if (!hasTable_) {
    table_ = ColourImage(kTableWidth, kTableHeight);
    hasTable_ = true;
  }
  kanvik::DrawTable(tableCells_, pattern_.model.palette, pattern_.symbols, glyphs_, table_);
}

void Engine::PressTable(int x, int y) {
  const int entry = EntryAt(x, y);
  if (entry < 0) return;
  dragSource_ = entry;
  SetCursor(Cursor::Drag);
}

bool Engine::ReleaseTable(int x, int y) {
  const int entry = EntryAt(x, y);
  const bool swap = entry >= 0 && dragSource_ >= 0 && dragSource_ != entry;
  if (swap) SwapSymbols(dragSource_, entry);
  dragSource_ = -1;
  SetCursor(Cursor::Default);
  return swap;
}

}  // namespace kanvik
