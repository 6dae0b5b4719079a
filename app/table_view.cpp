#include "app/table_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "app/window_texts.h"
#include "scheme/key_table.h"
#include "threads/entry_threads.h"

namespace kanvik {
namespace {

// A position no table entry contains.
constexpr QPoint kNowhere(-1, -1);

QString ThreadLine(const Pattern& pattern, const EntryThread& used) {
  if (used.cloth) return Tr(texts::kClothLine);
  if (!used.thread) return {};
  QString line = Tr(texts::kThreadLine)
                     .arg(QString::fromStdString(pattern.brand), QString::fromStdString(used.thread->number),
                          QString::fromStdString(used.thread->name), QString::number(used.stitches),
                          QString::number(used.skeins));
  // The scheme shows it blank, as it shows the cloth; the printed chart gives it a symbol.
  if (pattern.symbols.SymbolNumber(used.entry) == kBlankSymbol) {
    line += u'\n' + Tr(texts::kBlankStitchedLine);
    if (pattern.ClothEntry() >= 0) line += u'\n' + Tr(texts::kBlankToClothLine);
  }
  return line;
}

}  // namespace

TableView::TableView(const Engine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
  resize(kTableWidth, kTableHeight);
  setCursor(Qt::PointingHandCursor);
}

void TableView::Refresh() { update(); }

QImage TableView::Image() const {
  if (!engine_.HasTable()) return {};
  const ColourImage& table = engine_.TableImage();
  // The QImage borrows the engine's words without copying them, so it must not be kept past a
  // change or the end of the engine's table image.
  return {reinterpret_cast<const uchar*>(table.Words()), table.Width(), table.Height(),
          static_cast<qsizetype>(table.Width()) * 4, QImage::Format_RGB32};
}

int TableView::HintPart(QPoint position) const { return engine_.EntryAt(position.x(), position.y()); }

QString TableView::HintAt(QPoint position) const {
  const int entry = engine_.EntryAt(position.x(), position.y());
  if (entry < 0 || !engine_.PictureOpened()) return toolTip();
  // The settings a stitcher starts with: 14-count fabric, 2 strands, a tenth on top of the model.
  const Pattern& pattern = engine_.GetPattern();
  // An entry missing from the result, or listed with neither cloth nor thread, falls through to
  // the plain hint.
  for (const EntryThread& used : EntryThreads(pattern, {}))
    if (used.entry == entry && (used.cloth || used.thread)) return toolTip() + u'\n' + ThreadLine(pattern, used);
  return toolTip();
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
  if (event->button() == Qt::RightButton && rect().contains(position))
    emit MenuRequested(position, event->globalPosition().toPoint());
}

}  // namespace kanvik
