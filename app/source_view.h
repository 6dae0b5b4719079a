#pragma once

#include <QImage>
#include <QWidget>

#include "raster/picture.h"

namespace kanvik {

/// The source picture, drawn at its own size and centred: its middle part shows when it is
/// larger than the control. A press starts a drag that no control accepts.
class SourceView : public QWidget {
  Q_OBJECT
 public:
  explicit SourceView(QWidget* parent = nullptr);

  /// Converts the picture once for showing.
  void SetPicture(const Picture& picture);
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

/// The picture as a Qt image (Colours are 0x00BBGGRR, Qt's words 0xAARRGGBB).
QImage ToQImage(const Picture& picture);

}  // namespace kanvik
