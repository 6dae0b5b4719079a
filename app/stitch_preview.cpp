#include "app/stitch_preview.h"

#include <QPainter>
#include <algorithm>

#include "app/source_view.h"

namespace kanvik {
namespace {

// Fewer pixels than this a stitch and lone stitches no longer read as squares.
constexpr int kMinScale = 2;
constexpr int kMaxScale = 16;

}  // namespace

int PreviewScale(int longSide, int box) { return std::clamp(box / std::max(longSide, 1), kMinScale, kMaxScale); }

StitchPreview::StitchPreview(QWidget* parent) : QWidget(parent) {}

void StitchPreview::SetPicture(const Picture& picture, int scale) {
  stitches_ = ToQImage(picture);
  scale_ = scale;
  setFixedSize(stitches_.size() * scale_);
  update();
}

void StitchPreview::paintEvent(QPaintEvent*) {
  if (stitches_.isNull()) return;
  QPainter painter(this);
  // No smooth transform: each stitch is drawn as a sharp square.
  painter.drawImage(rect(), stitches_);
}

}  // namespace kanvik
