#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "app/hints.h"
#include "scheme/engine.h"

namespace kanvik {

/// The colour/symbol table, shown straight from the engine's true-colour words, wrapped afresh
/// for every paint as the scheme is. Reports every mouse press and release in table-image
/// pixels; Qt's implicit grab sends the release to the control that got the press wherever the
/// pointer then is. Over an entry of an opened picture the hint names the entry's thread.
class TableView : public QWidget, public PointedHint {
  Q_OBJECT
 public:
  explicit TableView(const Engine& engine, QWidget* parent = nullptr);

  /// Repaints the engine's table image.
  void Refresh();
  /// The engine's table as a Qt image over its words; null before the engine has one.
  QImage Image() const;
  /// The table's own hint, «Таблица цветов/значков»; over an entry that occurs in the opened
  /// picture, a second line with the nearest DMC thread's number and name, the entry's stitches
  /// and the skeins they take.
  QString HintAt(QPoint position) const override;
  /// The entry under the point, or -1.
  int HintPart(QPoint position) const override;

 signals:
  void MouseDown(QPoint position);
  void MouseUp(QPoint position);
  /// A right click ended over the control, after its press and release went to the pick-up and
  /// the drop as any button's do: the place for the entry's own menu.
  void MenuRequested(QPoint position, QPoint globalPosition);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const Engine& engine_;
};

}  // namespace kanvik
