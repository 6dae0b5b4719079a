#pragma once

#include <QImage>
#include <QWidget>

#include "scheme/engine.h"

namespace kanvik {

/// The scheme, shown straight from the engine's 1-bit image: the Qt image only points at the
/// engine's rows, which are laid out as a monochrome Qt image expects, so nothing is copied or
/// converted when it is painted. The control takes the scheme's size.
class SchemeView : public QWidget {
  Q_OBJECT
 public:
  explicit SchemeView(const Engine& engine, QWidget* parent = nullptr);

  /// Follows the engine's scheme: a new buffer is wrapped anew, the size follows, all repainted.
  void Refresh();
  /// Repaints at once the part of `area` (scheme pixels) that is on screen, if any.
  void RepaintNow(const QRect& area);
  /// The wrapped image; null before the engine has a scheme.
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Engine& engine_;
  QImage image_;
};

}  // namespace kanvik
