#include "app/table_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "scheme/key_table.h"

namespace kanvik {
namespace {

// A position no table entry contains.
constexpr QPoint kNowhere(-1, -1);

}  // namespace

TableView::TableView(const Engine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
  resize(kTableWidth, kTableHeight);
  setCursor(Qt::PointingHandCursor);
}

void TableView::Refresh() { update(); }

QImage TableView::Image() const {
  if (!engine_.HasTable()) return {};
  const ColourImage& table = engine_.TableImage();
  return {reinterpret_cast<const uchar*>(table.Words()), table.Width(), table.Height(),
          static_cast<qsizetype>(table.Width()) * 4, QImage::Format_RGB32};
}

void TableView::paintEvent(QPaintEvent* event) {
  const QImage image = Image();
  if (image.isNull()) return;
  QPainter painter(this);
  for (const QRect& part : event->region()) painter.drawImage(part.topLeft(), image, part & image.rect());
}

void TableView::mousePressEvent(QMouseEvent* event) { emit MouseDown(event->position().toPoint()); }

void TableView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  // Only the left button's release counts off the control; another button's release there
  // still ends the pick-up, but drops on nothing.
  const bool counts = event->button() == Qt::LeftButton || rect().contains(position);
  emit MouseUp(counts ? position : kNowhere);
}

}  // namespace kanvik
