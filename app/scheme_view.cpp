#include "app/scheme_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace kanvik {
namespace {

// The control's size before it holds a scheme of its own.
constexpr int kBlankWidth = 601;
constexpr int kBlankHeight = 257;

}  // namespace

SchemeView::SchemeView(const Engine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
  resize(kBlankWidth, kBlankHeight);
}

void SchemeView::Refresh() {
  if (!engine_.HasScheme()) {
    resize(kBlankWidth, kBlankHeight);
    return;
  }
  const MonoImage& scheme = engine_.SchemeImage();
  const bool sameBuffer =
      image_.constBits() == scheme.Data() && image_.width() == scheme.Width() && image_.height() == scheme.Height();
  if (!sameBuffer) {
    if (scheme.Empty()) {
      image_ = QImage();
    } else {
      image_ = QImage(scheme.Data(), scheme.Width(), scheme.Height(), static_cast<qsizetype>(scheme.Stride()),
                      QImage::Format_Mono);
      image_.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    }
  }
  resize(scheme.Width(), scheme.Height());
  update();
}

void SchemeView::RepaintNow(const QRect& area) {
  const QRect shown = area & visibleRegion().boundingRect();
  if (!shown.isEmpty()) repaint(shown);
}

void SchemeView::paintEvent(QPaintEvent* event) {
  if (image_.isNull()) return;
  QPainter painter(this);
  for (const QRect& part : event->region()) painter.drawImage(part.topLeft(), image_, part);
}

}  // namespace kanvik
