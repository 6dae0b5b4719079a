/*
 * Builds one menu item for each output offered to the window and carries a chosen one through to a
 * file. An item's action leads to Save, which asks for a name, has the output written from the
 * engine's present state and then replaces the file. Items start disabled, and PictureOpened must
 * come first, since the proposed names are built from its path. Each item keeps its own last
 * folder, while the engine and the record of written files are shared by reference and must
 * outlive the menu.
 */
#include "app/scheme_menu.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <exception>
#include <string>

#include "app/message_boxes.h"
#include "app/system_reasons.h"
#include "app/written_files.h"
#include "app/output_texts.h"
#include "app/window_texts.h"
#include "formats/file_save.h"

namespace kanvik {

SchemeMenu::SchemeMenu(Engine& engine, WrittenFiles& written, QWidget* scheme)
    : QObject(scheme), engine_(engine), written_(written), scheme_(scheme), menu_(new QMenu(scheme)) {
  for (const Output& output : Outputs()) {
    if (!output.inSchemeMenu) continue;
    const OutputTexts texts = TextsOf(output.kind);
    items_.push_back({&output, texts.title, texts.nameEnding, nullptr, {}});
  }
  // A second loop, because each action's handler holds a reference to its element: items_ must not
  // grow once these are connected, or a reallocation would leave them dangling.
  for (Item& item : items_) {
    item.action = menu_->addAction(item.title + u'…');
    item.action->setEnabled(false);
    connect(item.action, &QAction::triggered, this, [this, &item] { Save(item); });
  }
  menu_->addSeparator();
  readableSymbols_ = menu_->addAction(Tr(texts::kReadableSymbolsItem));
  readableSymbols_->setEnabled(false);
  connect(readableSymbols_, &QAction::triggered, this, [this] {
    // The engine changes first, so that whoever receives the signal reads the new symbols.
    engine_.ChooseReadableSymbols();
    emit SymbolsRearranged();
  });
  scheme_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(scheme_, &QWidget::customContextMenuRequested, this,
          [this](QPoint position) { menu_->popup(scheme_->mapToGlobal(position)); });
}

QAction* SchemeMenu::Action(OutputKind kind) const {
  for (const Item& item : items_)
    if (item.output->kind == kind) return item.action;
  return nullptr;
}

// The items' last folders survive a new picture: only the name part of the proposal follows it at
// once.
void SchemeMenu::PictureOpened(const QString& pictureFile) {
  pictureFile_ = pictureFile;
  for (const Item& item : items_) item.action->setEnabled(true);
  readableSymbols_->setEnabled(true);
}

// Only the last extension is dropped: for /a/cat.v2.png with no last folder the proposal starts
// with /a/cat.v2, then come the ending and the suffix.
QString SchemeMenu::ProposedName(const Item& item) const {
  const QFileInfo picture(pictureFile_);
  const QString folder = item.lastFolder.isEmpty() ? picture.absolutePath() : item.lastFolder;
  return folder + u'/' + picture.completeBaseName() + item.nameEnding + u'.' + Latin(item.output->suffix);
}

std::optional<QString> SchemeMenu::AskFileName(const Item& item) {
  // A dialog of its own for each showing, so that nothing of it (its name completion list)
  // outlives it. The window's own question replaces Qt's, so that a file this run wrote is
  // replaced without one.
  QFileDialog dialog(scheme_->window(), item.title);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(Latin(item.output->fileType) + QStringLiteral(" (*.") + Latin(item.output->suffix) + u')');
  dialog.setDefaultSuffix(Latin(item.output->suffix));
  dialog.selectFile(ProposedName(item));
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString fileName = dialog.selectedFiles().first();
    if (written_.MayReplace(scheme_->window(), fileName)) return fileName;
    // A refused replacement shows the dialog again with the refused name, ready to be altered.
    dialog.selectFile(fileName);
  }
}

void SchemeMenu::Save(Item& item) {
  const std::optional<QString> fileName = AskFileName(item);
  if (!fileName) return;
  // Kept before the save is tried, so a failed save still moves the next proposal to this folder.
  item.lastFolder = QFileInfo(*fileName).absolutePath();
  try {
    const std::string localName = QFile::encodeName(*fileName).toStdString();
    // A name that cannot be saved to is told at once, before the output (a PDF takes a while) is made.
    CheckFileCanBeSaved(localName);
    // What a stitcher starts with: 14-count fabric, 2 strands, A4.
    const OutputSettings settings{};
    const OutputSource source{engine_.GetPattern(), engine_.SchemeImage(), engine_.TableImage(), settings};
    // The output is made in full before the saving starts, so an exception while making it leaves
    // an existing file as it was.
    SaveFileReplacing(localName, item.output->write(source));
    // Reached only after a save that did not throw, so a failed one is not recorded as this run's
    // file.
    written_.Wrote(*fileName);
  } catch (const std::exception& error) {
    ShowErrorBox(scheme_->window(), Tr(error.what()), FailureDetails(error, *fileName));
  }
}

}  // namespace kanvik
