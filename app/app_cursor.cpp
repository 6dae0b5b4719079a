/*
 * Draws the drag cursor and keeps at most one entry of this object on Qt's override cursor stack:
 * leaving the default pushes a shape, a change between other shapes swaps it, and returning to the
 * default, or destruction, pops it.
 */
#include "app/app_cursor.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace kanvik {

QCursor DragCursor() {
  QPixmap shape(32, 32);
  shape.fill(Qt::transparent);
  QPainter painter(&shape);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  const QPolygon arrow({{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}});
  painter.drawPolygon(arrow);
  painter.drawRect(8, 18, 11, 8);
  painter.drawLine(10, 21, 16, 21);
  painter.drawLine(10, 23, 16, 23);
  painter.end();
  return QCursor(shape, 0, 0);
}

ApplicationCursor::ApplicationCursor() : drag_(DragCursor()) {}

ApplicationCursor::~ApplicationCursor() { Set(Cursor::Default); }

QCursor ApplicationCursor::ShapeOf(Cursor cursor) const {
  return cursor == Cursor::Drag ? drag_ : QCursor(Qt::WaitCursor);
}

void ApplicationCursor::Set(Cursor cursor) {
  if (cursor == current_) return;
  if (cursor == Cursor::Default) {
    QGuiApplication::restoreOverrideCursor();
  } else if (current_ == Cursor::Default) {
    QGuiApplication::setOverrideCursor(ShapeOf(cursor));
  } else {
    // Setting here would push a second entry, and the single restore would then leave the cursor
    // overridden.
    QGuiApplication::changeOverrideCursor(ShapeOf(cursor));
  }
  current_ = cursor;
}

}  // namespace kanvik
