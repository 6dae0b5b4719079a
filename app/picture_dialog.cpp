#include "app/picture_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>
#include <string_view>

#include "app/output_texts.h"
#include "app/window_texts.h"
#include "formats/inputs.h"

namespace kanvik {

namespace {

// The open dialog's name for each type of the input table: the bitmaps', icons' and metafiles'
// as they always were, the photos' by their formats, and the OXS pattern's in Russian.
QString FilterName(InputType type) {
  switch (type) {
    case InputType::Bitmap:
      return QStringLiteral("Bitmaps");
    case InputType::Icon:
      return QStringLiteral("Icons");
    case InputType::EnhancedMetafile:
      return QStringLiteral("Enhanced Metafiles");
    case InputType::Metafile:
      return QStringLiteral("Metafiles");
    case InputType::Png:
      return QStringLiteral("PNG");
    case InputType::Jpeg:
      return QStringLiteral("JPEG");
    case InputType::Gif:
      return QStringLiteral("GIF");
    case InputType::Webp:
      return QStringLiteral("WebP");
    case InputType::Oxs:
      return Tr(texts::kOxsFilterName);
  }
  return {};
}

// "*.jpg *.jpeg": the patterns of a type's extensions.
QString Patterns(const Input& input) {
  QStringList patterns;
  for (const std::string_view extension : input.Extensions()) patterns << QStringLiteral("*.") + Latin(extension);
  return patterns.join(u' ');
}

}  // namespace

QStringList OpenPictureFilters() {
  QStringList all;
  QStringList filters;
  for (const Input& input : Inputs()) {
    all << Patterns(input);
    filters << FilterName(input.type) + QStringLiteral(" (") + Patterns(input) + u')';
  }
  filters.prepend(QStringLiteral("All (") + all.join(u' ') + u')');
  return filters;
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
