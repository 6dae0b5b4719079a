#pragma once

#include <QImage>
#include <QWidget>

#include "raster/picture.h"

namespace kanvik {

/// A stitched picture enlarged so that each stitch is a square of several pixels, drawn
/// without smoothing so that every stitch stays one flat colour.
class StitchPreview : public QWidget {
  Q_OBJECT
 public:
  explicit StitchPreview(QWidget* parent = nullptr);

  /// Shows the picture at `scale` pixels a stitch; the widget takes the enlarged size.
  void SetPicture(const Picture& picture, int scale);
  /// The picture shown, one pixel a stitch.
  const QImage& Stitches() const { return stitches_; }
  int Scale() const { return scale_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage stitches_;
  int scale_ = 1;
};

/// Pixels a stitch for a preview of `longSide` stitches along its longer side: as many as fill
/// about `box` pixels, from 2 up to 16.
int PreviewScale(int longSide, int box);

}  // namespace kanvik
