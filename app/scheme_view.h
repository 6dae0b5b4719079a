#pragma once

#include <QImage>
#include <QWidget>

#include "scheme/engine.h"

namespace kanvik {

/// The scheme, shown straight from the engine's 1-bit image: its rows are laid out as a
/// monochrome Qt image expects, so they are wrapped, not copied or converted. The wrap is made
/// afresh for every paint from the buffer the engine holds then, so a paint can never read a
/// buffer that an open has replaced. The control takes the scheme's size.
class SchemeView : public QWidget {
  Q_OBJECT
 public:
  explicit SchemeView(const Engine& engine, QWidget* parent = nullptr);

  /// Follows the engine's scheme: the size follows, all repainted.
  void Refresh();
  /// Repaints at once the part of `area` (scheme pixels) that is on screen, if any.
  void RepaintNow(const QRect& area);
  /// The engine's scheme as a Qt image over its rows; null before the engine has one.
  QImage Image() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Engine& engine_;
};

}  // namespace kanvik
