#include "app/picture_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>

namespace kanvik {

QStringList PictureFilters() {
  return {QStringLiteral("All (*.bmp *.ico *.emf *.wmf)"), QStringLiteral("Bitmaps (*.bmp)"),
          QStringLiteral("Icons (*.ico)"), QStringLiteral("Enhanced Metafiles (*.emf)"),
          QStringLiteral("Metafiles (*.wmf)")};
}

QStringList OpenPictureFilters() {
  QStringList filters = PictureFilters();
  filters.front() = QStringLiteral("All (*.bmp *.ico *.emf *.wmf *.png *.jpg *.jpeg *.gif *.webp *.oxs)");
  filters << QStringLiteral("PNG (*.png)") << QStringLiteral("JPEG (*.jpg *.jpeg)") << QStringLiteral("GIF (*.gif)")
          << QStringLiteral("WebP (*.webp)") << QStringLiteral("Схемы OXS (*.oxs)");
  return filters;
}

PictureDialog::PictureDialog(QFileDialog::AcceptMode mode, QWidget* parent) : QFileDialog(parent) {
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(mode);
  setFileMode(QFileDialog::AnyFile);
  setNameFilters(PictureFilters());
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
  lastName_ = chosen.first();
  lastFilter_ = selectedNameFilter();
  return lastName_;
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
  for (const QLineEdit* edit : findChildren<QLineEdit*>())
    if (QCompleter* completer = edit->completer()) completer->popup()->hide();
  QFileDialog::done(result);
}

PictureDialog* MakeOpenDialog(QWidget* parent) {
  auto* dialog = new PictureDialog(QFileDialog::AcceptOpen, parent);
  dialog->setNameFilters(OpenPictureFilters());
  return dialog;
}

PictureDialog* MakeSaveDialog(QWidget* parent) {
  auto* dialog = new PictureDialog(QFileDialog::AcceptSave, parent);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  return dialog;
}

}  // namespace kanvik
