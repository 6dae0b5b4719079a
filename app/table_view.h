#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "scheme/engine.h"

namespace kanvik {

/// The colour/symbol table, shown straight from the engine's true-colour words, wrapped afresh
/// for every paint as the scheme is. Reports every mouse press and release in table-image
/// pixels; Qt's implicit grab sends the release to the control that got the press wherever the
/// pointer then is.
class TableView : public QWidget {
  Q_OBJECT
 public:
  explicit TableView(const Engine& engine, QWidget* parent = nullptr);

  /// Repaints the engine's table image.
  void Refresh();
  /// The engine's table as a Qt image over its words; null before the engine has one.
  QImage Image() const;

 signals:
  void MouseDown(QPoint position);
  void MouseUp(QPoint position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const Engine& engine_;
};

}  // namespace kanvik
