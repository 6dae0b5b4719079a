#include "app/source_view.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>

#include "raster/colour.h"

namespace kanvik {

QImage ToQImage(const Picture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.width; ++x) {
      const Colour c = picture.At(x, y);
      row[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    }
  }
  return image;
}

SourceView::SourceView(QWidget* parent) : QWidget(parent) {}

void SourceView::SetPicture(const Picture& picture) {
  image_ = ToQImage(picture);
  update();
}

void SourceView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  // Integer halves truncated towards zero, so a larger picture shows its middle.
  painter.drawImage(QPoint((width() - image_.width()) / 2, (height() - image_.height()) / 2), image_);
}

void SourceView::mousePressEvent(QMouseEvent*) {
  // The drag carries no data, so no control takes it: the no-drop cursor shows until release.
  auto* drag = new QDrag(this);
  drag->setMimeData(new QMimeData);
  drag->exec(Qt::MoveAction);
}

}  // namespace kanvik
