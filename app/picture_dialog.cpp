#include "app/picture_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>

#include "app/window_texts.h"

namespace kanvik {

QStringList OpenPictureFilters() {
  return {QStringLiteral("All (*.bmp *.ico *.emf *.wmf *.png *.jpg *.jpeg *.gif *.webp *.oxs)"),
          QStringLiteral("Bitmaps (*.bmp)"),
          QStringLiteral("Icons (*.ico)"),
          QStringLiteral("Enhanced Metafiles (*.emf)"),
          QStringLiteral("Metafiles (*.wmf)"),
          QStringLiteral("PNG (*.png)"),
          QStringLiteral("JPEG (*.jpg *.jpeg)"),
          QStringLiteral("GIF (*.gif)"),
          QStringLiteral("WebP (*.webp)"),
          Tr(texts::kOxsFilter)};
}

QStringList SavePictureFilters() { return {QStringLiteral("Bitmaps (*.bmp)")}; }

PictureDialog::PictureDialog(QFileDialog::AcceptMode mode, QWidget* parent) : QFileDialog(parent) {
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(mode);
  setFileMode(QFileDialog::AnyFile);
  for (QWidget* list : CompletionLists()) list->installEventFilter(this);
}

std::vector<QWidget*> PictureDialog::CompletionLists() const {
  std::vector<QWidget*> lists;
  for (const QLineEdit* edit : findChildren<QLineEdit*>())
    if (QCompleter* completer = edit->completer()) lists.push_back(completer->popup());
  return lists;
}

std::optional<QString> PictureDialog::Execute() {
  if (!lastName_.isEmpty()) {
    // The type first: choosing a type in a save dialog rewrites the proposed name's extension.
    selectNameFilter(lastFilter_);
    selectFile(lastName_);
  }
  if (exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  lastName_ = WithDefaultSuffix(chosen.first());
  lastFilter_ = selectedNameFilter();
  return lastName_;
}

QString PictureDialog::WithDefaultSuffix(const QString& fileName) const {
  // Qt adds the suffix only to a name without any; a save writes a BMP whatever the name says, so
  // a name with another extension gets it too rather than becoming a BMP that looks like an icon.
  if (acceptMode() != QFileDialog::AcceptSave || defaultSuffix().isEmpty()) return fileName;
  if (QFileInfo(fileName).suffix().compare(defaultSuffix(), Qt::CaseInsensitive) == 0) return fileName;
  return fileName + u'.' + defaultSuffix();
}

void PictureDialog::Remember(const QString& fileName) {
  lastName_ = fileName;
  lastFilter_ = selectedNameFilter();
}

void PictureDialog::StartIn(const QString& folder) {
  if (lastName_.isEmpty()) setDirectory(folder);
}

void PictureDialog::done(int result) {
  // The name completer's list is a window of its own: the dialog, kept for its next showing,
  // would leave it on screen, where it takes the next click.
  for (QWidget* list : CompletionLists()) list->hide();
  QFileDialog::done(result);
}

bool PictureDialog::eventFilter(QObject* watched, QEvent* event) {
  // A name typed quickly, before the folder it names was read, gets its list once the folder
  // has been read, even when Enter has closed the dialog by then: such a list goes again.
  if (event->type() == QEvent::Show && !isVisible())
    if (auto* list = qobject_cast<QWidget*>(watched))
      QMetaObject::invokeMethod(list, &QWidget::hide, Qt::QueuedConnection);
  return QFileDialog::eventFilter(watched, event);
}

PictureDialog* MakeOpenDialog(QWidget* parent) {
  auto* dialog = new PictureDialog(QFileDialog::AcceptOpen, parent);
  dialog->setNameFilters(OpenPictureFilters());
  return dialog;
}

PictureDialog* MakeSaveDialog(QWidget* parent) {
  auto* dialog = new PictureDialog(QFileDialog::AcceptSave, parent);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setNameFilters(SavePictureFilters());
  return dialog;
}

}  // namespace kanvik
