/*
 * Watches the window's events through an application-wide filter and drives one timer from them. A
 * pointer move to another control or part restarts the timer, its timeout shows the hint, and a
 * click, a key, the wheel or leaving the window cancels both. PointerOver and Show set the shared
 * state, and Cancel clears the control and active_.
 */
#include "app/hints.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace kanvik {

HintController::HintController(QWidget* window) : QObject(window), window_(window) {
  pause_.setSingleShot(true);
  // A coarse timer may fire up to 5 % early.
  pause_.setTimerType(Qt::PreciseTimer);
  connect(&pause_, &QTimer::timeout, this, &HintController::Show);
  qApp->installEventFilter(this);
}

HintController::~HintController() { qApp->removeEventFilter(this); }

QWidget* HintController::HintControlAt(QWidget* widget) const {
  for (QWidget* w = widget; w != nullptr && w != window_; w = w->parentWidget()) {
    // A disabled control takes no pointer input, so the pointer counts as over the form.
    if (!w->isEnabled()) return nullptr;
    if (!w->toolTip().isEmpty()) return w;
  }
  return nullptr;
}

bool HintController::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // isAncestorOf stops at window borders, so dialogs parented to the window keep Qt's own tool
  // tips.
  if (widget == nullptr || (widget != window_ && !window_->isAncestorOf(widget))) return false;
  switch (event->type()) {
    case QEvent::ToolTip:
      return true;
    case QEvent::MouseMove:
      PointerOver(widget, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
      Cancel();
      break;
    case QEvent::Leave:
      if (widget == window_) Cancel();
      break;
    default:
      break;
  }
  return false;
}

int HintController::PartOf(const QWidget* control) const {
  const auto* pointed = dynamic_cast<const PointedHint*>(control);
  return pointed == nullptr ? -1 : pointed->HintPart(control->mapFromGlobal(pointer_));
}

QString HintController::TextOf(const QWidget* control) const {
  const auto* pointed = dynamic_cast<const PointedHint*>(control);
  return pointed == nullptr ? control->toolTip() : pointed->HintAt(control->mapFromGlobal(pointer_));
}

void HintController::PointerOver(QWidget* widget, QPoint globalPosition) {
  pointer_ = globalPosition;
  QWidget* control = HintControlAt(widget);
  const int part = control == nullptr ? -1 : PartOf(control);
  // Moves inside the same part leave the timer running and only update pointer_, so the pause
  // counts from entry and the tip appears at the latest position.
  if (control == control_ && part == part_) return;
  // Read before Cancel clears it, since it decides between 50 and 500 ms below.
  const bool wasActive = active_;
  Cancel();
  if (control == nullptr) return;
  control_ = control;
  part_ = part;
  pause_.start(wasActive ? kShortPause : kPause);
}

void HintController::Cancel() {
  pause_.stop();
  if (active_) QToolTip::hideText();
  control_ = nullptr;
  active_ = false;
}

void HintController::Show() {
  // During the pause the control may have been deleted, which empties the QPointer, or disabled or
  // hidden.
  if (control_ == nullptr || !control_->isEnabled() || !control_->isVisible()) return;
  // Qt places the tip just below the pointer.
  QToolTip::showText(pointer_, TextOf(control_), control_, {}, kShowTime);
  active_ = true;
}

}  // namespace kanvik
