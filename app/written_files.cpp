/*
 * Remembers the files written and decides from them and the open picture whether replacing a file
 * needs a question. Names are compared through SameFile, not as strings.
 */
#include "app/written_files.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "app/message_boxes.h"
#include "app/window_texts.h"
#include "formats/same_file.h"

namespace kanvik {

// Passing std::string picks the other overload, so this is no recursion; encodeName gives both
// names in the file system's encoding.
bool SameFile(const QString& a, const QString& b) {
  return SameFile(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString());
}

void WrittenFiles::Wrote(const QString& fileName) {
  if (!WroteEarlier(fileName)) written_ << fileName;
}

bool WrittenFiles::WroteEarlier(const QString& fileName) const {
  return std::any_of(written_.begin(), written_.end(),
                     [&fileName](const QString& written) { return SameFile(written, fileName); });
}

bool WrittenFiles::MayReplace(QWidget* parent, const QString& fileName) const {
  if (!QFileInfo::exists(fileName)) return true;
  // An empty name means that no picture is set and is not compared.
  const bool openPicture = !openPicture_.isEmpty() && SameFile(fileName, openPicture_);
  // The open picture skips this shortcut and goes on to the question.
  if (!openPicture && WroteEarlier(fileName)) return true;
  return AskYesNo(parent, Tr(texts::kReplaceQuestion).arg(fileName));
}

}  // namespace kanvik
