#include "app/stitch_preview.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/source_view.h"

namespace kanvik {

StitchPreview::StitchPreview(QWidget* parent) : QWidget(parent) {}

void StitchPreview::SetPicture(const Picture& picture) {
  stitches_ = ToQImage(picture);
  FollowZoom();
}

void StitchPreview::SetZoom(int pixelsPerStitch) {
  zoom_ = std::max(pixelsPerStitch, kFit);
  FollowZoom();
}

void StitchPreview::SetArea(QSize area) {
  area_ = area.expandedTo({1, 1});
  if (zoom_ == kFit) FollowZoom();
}

void StitchPreview::FollowZoom() {
  if (stitches_.isNull()) {
    setFixedSize(0, 0);
    return;
  }
  scale_ = zoom_ != kFit ? zoom_
                         : std::min(static_cast<double>(area_.width()) / stitches_.width(),
                                    static_cast<double>(area_.height()) / stitches_.height());
  // A fitted picture keeps whole pixels a stitch where it can, so that stitches stay equal squares.
  if (zoom_ == kFit && scale_ >= 1) scale_ = std::floor(scale_);
  const auto side = [this](int stitches) { return std::max(1, static_cast<int>(std::floor(stitches * scale_))); };
  setFixedSize(side(stitches_.width()), side(stitches_.height()));
  update();
}

void StitchPreview::paintEvent(QPaintEvent*) {
  if (stitches_.isNull()) return;
  QPainter painter(this);
  // Sharp squares while a stitch takes a pixel or more; averaged when several share one.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ < 1);
  painter.drawImage(rect(), stitches_);
}

}  // namespace kanvik
