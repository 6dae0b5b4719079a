#pragma once

#include <QCursor>

#include "scheme/engine.h"

namespace kanvik {

/// The application-wide cursor the engine asks for. While it is not the default it overrides
/// every control's own cursor in all of the program's windows; the default lets each control
/// show its own again.
class ApplicationCursor {
 public:
  ApplicationCursor();
  ~ApplicationCursor();
  ApplicationCursor(const ApplicationCursor&) = delete;
  ApplicationCursor& operator=(const ApplicationCursor&) = delete;

  void Set(Cursor cursor);
  Cursor Current() const { return current_; }

 private:
  QCursor ShapeOf(Cursor cursor) const;

  QCursor drag_;
  Cursor current_ = Cursor::Default;
};

/// The drag cursor: an arrow with a small page under its tail.
QCursor DragCursor();

}  // namespace kanvik
