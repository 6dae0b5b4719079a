#pragma once

#include <QWidget>

class QToolButton;

namespace kanvik {

/// A horizontal pair of arrow buttons holding a position: the left arrow lowers it and the
/// right arrow raises it by one step, without wrapping; holding an arrow repeats it. Not a
/// tab stop.
class UpDown : public QWidget {
  Q_OBJECT
 public:
  UpDown(int minimum, int maximum, int position, QWidget* parent = nullptr);

  int Position() const { return position_; }
  QToolButton* LeftArrow() const { return left_; }
  QToolButton* RightArrow() const { return right_; }

 signals:
  /// An arrow changed the position; Position() already holds the new value.
  void Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Step(int delta);

  int minimum_;
  int maximum_;
  int position_;
  QToolButton* left_;
  QToolButton* right_;
};

}  // namespace kanvik
