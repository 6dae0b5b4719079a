#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace kanvik {

/// The About window: a fixed-size window holding the editable help text. Closing it (or Escape)
/// only hides it, and it does not keep the program running once the main window is closed.
class TAbout : public QWidget {
  Q_OBJECT
 public:
  TAbout();

  /// Shows the window if it is hidden, then brings it to the front and activates it; the text,
  /// the caret and the scroll position stay as they are.
  void ShowInFront();

  QPlainTextEdit* Help = nullptr;
};

}  // namespace kanvik
