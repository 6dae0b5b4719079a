#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "raster/colour.h"
#include "threads/thread_range.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace kanvik {

/// «Выбрать нитку»: the threads offered (number, name, swatch) under a search field, the ten
/// nearest to the entry's colour by CIEDE2000 first, each with its difference. With a stash set,
/// «Только мои нитки» offers the stash alone, as the photo dialog does; unchecked, every thread.
class ThreadDialog : public QDialog {
  Q_OBJECT
 public:
  /// `current` is the index of the thread the entry has now, or -1; `stash` the threads one has
  /// (indices into the range), empty for none.
  ThreadDialog(const ThreadRange& range, Colour colour, int current, const std::vector<int>& stash = {},
               QWidget* parent = nullptr);

  /// The thread chosen (index into the range), once the dialog was accepted with one selected.
  std::optional<int> Chosen() const;

  QLineEdit* SearchEdit;
  /// Shown only with a stash set.
  QCheckBox* StashCheck;
  QListWidget* ThreadList;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  /// Lists the nearest ten and then every thread of the selection, the current thread selected
  /// where it first comes (or else the nearest), and the view at its top.
  void ShowThreads(const ThreadSelection& offered);
  void ShowMatching(const QString& text);

  const ThreadRange& range_;
  const Colour colour_;
  int current_;
  const ThreadSelection all_;
  const ThreadSelection stash_;
};

/// The threads of a selection nearest to a colour by CIEDE2000, nearest first (a tie to the one
/// listed first), with their differences (indices into the range).
std::vector<ThreadMatch> NearestThreads(const ThreadSelection& offered, Colour colour, std::size_t count = 10);

}  // namespace kanvik
