#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "raster/colour.h"
#include "threads/thread_range.h"

class QLineEdit;
class QListWidget;

namespace kanvik {

/// «Выбрать нитку»: every thread of the range (number, name, swatch) under a search field, the
/// ten nearest to the entry's colour by CIEDE2000 first, each with its difference.
class ThreadDialog : public QDialog {
  Q_OBJECT
 public:
  /// `current` is the index of the thread the entry has now, or -1.
  ThreadDialog(const ThreadRange& range, Colour colour, int current, QWidget* parent = nullptr);

  /// The thread chosen (index into the range), once the dialog was accepted with one selected.
  std::optional<int> Chosen() const;

  QLineEdit* SearchEdit;
  QListWidget* ThreadList;

 private:
  void ShowMatching(const QString& text);

  const ThreadRange& range_;
};

/// The ten threads nearest to a colour by CIEDE2000, nearest first (a tie to the one listed
/// first), with their differences.
std::vector<ThreadMatch> NearestThreads(const ThreadRange& range, Colour colour, std::size_t count = 10);

}  // namespace kanvik
