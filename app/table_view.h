#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "scheme/engine.h"

namespace kanvik {

/// The colour/symbol table, shown straight from the engine's true-colour words. Reports every
/// mouse press and release in table-image pixels; Qt's implicit grab sends the release to the
/// control that got the press wherever the pointer then is.
class TableView : public QWidget {
  Q_OBJECT
 public:
  explicit TableView(const Engine& engine, QWidget* parent = nullptr);

  /// Follows the engine's table image and repaints it.
  void Refresh();
  const QImage& Image() const { return image_; }

 signals:
  void MouseDown(QPoint position);
  void MouseUp(QPoint position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const Engine& engine_;
  QImage image_;
};

}  // namespace kanvik
