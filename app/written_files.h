#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kanvik {

/// The files this window has written in this run, so that it can replace them again without a
/// question while asking before it replaces anything else: a file of the user's, the open
/// picture above all.
class WrittenFiles {
 public:
  /// Records a file just written.
  void Wrote(const QString& fileName);
  /// True when the file (under any of its names) was written by this window in this run.
  bool WroteEarlier(const QString& fileName) const;
  /// The picture open in the window, which is asked about even when this run wrote it.
  void SetOpenPicture(const QString& fileName) { openPicture_ = fileName; }

  /// True when the file may be written: it does not exist, this run wrote it and it is not the
  /// open picture, or the user answers "Да" to «Файл <name> уже существует. Заменить?».
  bool MayReplace(QWidget* parent, const QString& fileName) const;

 private:
  QStringList written_;
  QString openPicture_;
};

/// The same file, however the two names are spelt (formats/same_file.h on the local names).
bool SameFile(const QString& a, const QString& b);

}  // namespace kanvik
