#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kanvik {

/// A control whose hint depends on the part of it under the pointer; the others show their
/// tool tip. Points are in the control's pixels.
class PointedHint {
 public:
  virtual ~PointedHint() = default;
  /// Which part of the control a point is in: the hint changes only from one part to another.
  /// Cheap, since it is asked on every pointer move.
  virtual int HintPart(QPoint position) const = 0;
  /// The hint at a point, made only when it is about to show.
  virtual QString HintAt(QPoint position) const = 0;
};

/// Shows the tool tips of one window's controls with the program's own timing: a hint comes
/// once the pointer has rested on a control for 500 ms, lasts 2500 ms, and moving straight on
/// to another control while a hint is up shows the next one after 50 ms. Disabled controls and
/// controls without a tool tip show none. Moving within a control to a part with another hint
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
  int PartOf(const QWidget* control) const;
  QString TextOf(const QWidget* control) const;
  void PointerOver(QWidget* widget, QPoint globalPosition);
  void Cancel();
  void Show();

  QWidget* window_;
  QPointer<QWidget> control_;
  int part_ = -1;  // the part of the control the pointer is in
  QPoint pointer_;
  QTimer pause_;
  bool active_ = false;  // a hint was shown for the current control
};

}  // namespace kanvik
