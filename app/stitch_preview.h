#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

#include "raster/picture.h"

namespace kanvik {

/// A stitched picture shown either whole, scaled to fit the area it is given, or enlarged so
/// that each stitch is a square of several pixels; drawn without smoothing wherever a stitch
/// takes at least a pixel, so that every stitch stays one flat colour.
class StitchPreview : public QWidget {
  Q_OBJECT
 public:
  /// The zoom that fits the whole picture into the area.
  static constexpr int kFit = 0;

  explicit StitchPreview(QWidget* parent = nullptr);

  /// Shows the picture at the current zoom; the widget takes the size it is shown at.
  void SetPicture(const Picture& picture);
  /// kFit, or the pixels a stitch takes.
  void SetZoom(int pixelsPerStitch);
  int Zoom() const { return zoom_; }
  /// The area a fitted picture fills (the visible part of its scroll area).
  void SetArea(QSize area);
  /// The picture shown, one pixel a stitch.
  const QImage& Stitches() const { return stitches_; }
  /// Pixels a stitch as shown; below 1 when a large picture is fitted into a small area.
  double Scale() const { return scale_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void FollowZoom();

  QImage stitches_;
  int zoom_ = kFit;
  QSize area_{1, 1};
  double scale_ = 1;
};

}  // namespace kanvik
