#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kanvik {

/// A control whose hint depends on the point under the pointer; the others show their tool tip.
class PointedHint {
 public:
  virtual ~PointedHint() = default;
  /// The hint at a point of the control, in the control's pixels.
  virtual QString HintAt(QPoint position) const = 0;
};

/// Shows the tool tips of one window's controls with the program's own timing: a hint comes
/// once the pointer has rested on a control for 500 ms, lasts 2500 ms, and moving straight on
/// to another control while a hint is up shows the next one after 50 ms. Disabled controls and
/// controls without a tool tip show none. Moving within a control to a point with another hint
/// counts as moving on to another control. Qt's own tool tips are held back for that window.
class HintController : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPause = 500;
  static constexpr int kShortPause = 50;
  static constexpr int kShowTime = 2500;

  explicit HintController(QWidget* window);
  ~HintController() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* HintControlAt(QWidget* widget) const;
  QString HintOf(const QWidget* control) const;
  void PointerOver(QWidget* widget, QPoint globalPosition);
  void Cancel();
  void Show();

  QWidget* window_;
  QPointer<QWidget> control_;
  QString hint_;  // the hint for the control at the point where the pointer came to rest
  QPoint pointer_;
  QTimer pause_;
  bool active_ = false;  // a hint was shown for the current control
};

}  // namespace kanvik
