#include "scheme/engine.h"

#include <utility>

#include "scheme/scheme_image.h"

namespace kanvik {

Engine::Engine() : tableCells_(LayOutTable()) {}

void Engine::SetCursor(Cursor cursor) const {
  if (cursorHandler_) cursorHandler_(cursor);
}

OpenSummary Engine::Open(Picture picture) {
  PictureModel model;
  const int colours = BuildPaletteAndGrid(picture, model);
  MonoImage scheme = MakeSchemeImage(model);

  source_ = std::move(picture);
  model_ = std::move(model);
  scheme_ = std::move(scheme);
  hasScheme_ = true;
  DrawScheme();
  pictureOpened_ = true;
  DrawTable();
  return {source_.width, source_.height, colours};
}

void Engine::DrawScheme() {
  if (!hasScheme_) {
    // A swap before any picture draws the one-cell start model on a blank control-sized image.
    scheme_ = MonoImage(kBlankSchemeWidth, kBlankSchemeHeight);
    hasScheme_ = true;
  }
  SetCursor(Cursor::Hourglass);
  outliner_.ForgetFrames();
  kanvik::DrawScheme(model_, glyphs_, scheme_);
  SetCursor(Cursor::Default);
}

int Engine::OutlinePass(int threshold, const FramedHandler& onFramed) {
  ClearFlags(model_);
  DrawScheme();
  // The hourglass shows while each area is framed; the caller repaints after each one.
  Outliner::Hooks hooks;
  hooks.framing = [this] { SetCursor(Cursor::Hourglass); };
  hooks.framed = [this, &onFramed](const Rect& changed) {
    SetCursor(Cursor::Default);
    if (onFramed) onFramed(changed);
  };
  return outliner_.FrameAreas(model_, glyphs_, scheme_, threshold, hooks);
}

void Engine::SwapSymbols(int entryA, int entryB) {
  glyphs_.Exchange(entryA, entryB);
  DrawScheme();
  DrawTable();
}

void Engine::DrawTable() {
  if (!hasTable_) {
    table_ = ColourImage(kTableWidth, kTableHeight);
    hasTable_ = true;
  }
  kanvik::DrawTable(tableCells_, model_.palette, glyphs_, table_);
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
