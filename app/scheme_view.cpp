/*
 * Paints the engine's scheme image and keeps the widget the same size as it, or at a blank size
 * while there is none. Painting wraps the engine's rows anew each time and draws only the exposed
 * parts.
 */
#include "app/scheme_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace kanvik {

SchemeView::SchemeView(const Engine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
  resize(kBlankSchemeWidth, kBlankSchemeHeight);
}

void SchemeView::Refresh() {
  if (engine_.HasScheme()) {
    resize(engine_.SchemeImage().Width(), engine_.SchemeImage().Height());
  } else {
    resize(kBlankSchemeWidth, kBlankSchemeHeight);
  }
  // Resizing to an unchanged size causes no paint, so new content of the same size needs this
  // request.
  update();
}

void SchemeView::RepaintNow(const QRect& area) {
  const QRect shown = area & visibleRegion().boundingRect();
  if (!shown.isEmpty()) repaint(shown);
}

QImage SchemeView::Image() const {
  if (!engine_.HasScheme() || engine_.SchemeImage().Empty()) return {};
  const MonoImage& scheme = engine_.SchemeImage();
  // The stride is passed because Qt would otherwise assume rows padded to 32 bits.
  QImage image(scheme.Data(), scheme.Width(), scheme.Height(), static_cast<qsizetype>(scheme.Stride()),
               QImage::Format_Mono);
  image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  return image;
}

void SchemeView::paintEvent(QPaintEvent* event) {
  const QImage image = Image();
  if (image.isNull()) return;
  QPainter painter(this);
  // Between an open and the refresh that follows it the control may still have the old size.
  for (const QRect& part : event->region()) {
    const QRect inside = part & image.rect();
    if (!inside.isEmpty()) painter.drawImage(inside.topLeft(), image, inside);
  }
}

}  // namespace kanvik
