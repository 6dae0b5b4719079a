/*
 * Two arrow buttons share the widget's width and feed Step with -1 or +1. After construction Step
 * alone changes the position, and it signals only a real change.
 */
#include "app/up_down.h"

#include <QToolButton>
#include <algorithm>

namespace kanvik {
namespace {

QToolButton* MakeArrow(Qt::ArrowType direction, QWidget* parent) {
  auto* arrow = new QToolButton(parent);
  arrow->setArrowType(direction);
  // A held arrow sends clicked again and again, and each one is a full Step.
  arrow->setAutoRepeat(true);
  arrow->setFocusPolicy(Qt::NoFocus);
  return arrow;
}

}  // namespace

UpDown::UpDown(int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent),
      minimum_(minimum),
      maximum_(maximum),
      position_(position),
      left_(MakeArrow(Qt::LeftArrow, this)),
      right_(MakeArrow(Qt::RightArrow, this)) {
  setFocusPolicy(Qt::NoFocus);
  connect(left_, &QToolButton::clicked, this, [this] { Step(-1); });
  connect(right_, &QToolButton::clicked, this, [this] { Step(+1); });
}

void UpDown::resizeEvent(QResizeEvent*) {
  // The right arrow takes the odd pixel: a width of 17 splits into 8 and 9.
  const int half = width() / 2;
  left_->setGeometry(0, 0, half, height());
  right_->setGeometry(half, 0, width() - half, height());
}

// At a limit the clamped value equals the old one and no Click is sent: at 20 of 0 to 20, +1 gives
// 20 again. The minimum must not exceed the maximum.
void UpDown::Step(int delta) {
  const int next = std::clamp(position_ + delta, minimum_, maximum_);
  if (next == position_) return;
  position_ = next;
  emit Click();
}

}  // namespace kanvik
