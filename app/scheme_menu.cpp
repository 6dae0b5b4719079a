#include "app/scheme_menu.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <exception>

#include "app/message_boxes.h"
#include "chart/legend.h"
#include "chart/pattern_pdf.h"
#include "chart/preview.h"
#include "formats/file_save.h"

namespace kanvik {
namespace {

// Thread use as a stitcher starts: 14-count fabric, 2 strands, a tenth on top of the model.
const ThreadUseSettings kUse{};

std::vector<std::uint8_t> Utf8Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

SchemeMenu::SchemeMenu(Engine& engine, QWidget* scheme)
    : QObject(scheme),
      engine_(engine),
      scheme_(scheme),
      menu_(new QMenu(scheme)),
      outputs_{{
          {QStringLiteral("Сохранить для печати (PDF)"),
           QStringLiteral("PDF (*.pdf)"),
           QStringLiteral("pdf"),
           {},
           [this] {
             PdfSettings settings;
             settings.title = QFileInfo(pictureFile_).fileName().toStdString();
             settings.use = kUse;
             return PatternPdf(engine_.GetPattern(), settings);
           },
           nullptr,
           {}},
          {QStringLiteral("Сохранить список ниток (CSV)"),
           QStringLiteral("CSV (*.csv)"),
           QStringLiteral("csv"),
           QStringLiteral("-нитки"),
           [this] { return Utf8Bytes(LegendCsv(engine_.GetPattern(), kUse)); },
           nullptr,
           {}},
          {QStringLiteral("Сохранить вид вышивки (PNG)"),
           QStringLiteral("PNG (*.png)"),
           QStringLiteral("png"),
           QStringLiteral("-вышивка"),
           [this] { return PreviewPng(engine_.GetPattern()); },
           nullptr,
           {}},
      }} {
  for (Output& output : outputs_) {
    output.action = menu_->addAction(output.title + u'…');
    output.action->setEnabled(false);
    connect(output.action, &QAction::triggered, this, [this, &output] { Save(output); });
  }
  menu_->addSeparator();
  readableSymbols_ = menu_->addAction(QStringLiteral("Расставить символы для чтения"));
  readableSymbols_->setEnabled(false);
  connect(readableSymbols_, &QAction::triggered, this, [this] {
    engine_.ChooseReadableSymbols();
    emit SymbolsRearranged();
  });
  scheme_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(scheme_, &QWidget::customContextMenuRequested, this,
          [this](QPoint position) { menu_->popup(scheme_->mapToGlobal(position)); });
}

void SchemeMenu::PictureOpened(const QString& pictureFile) {
  pictureFile_ = pictureFile;
  for (const Output& output : outputs_) output.action->setEnabled(true);
  readableSymbols_->setEnabled(true);
}

QString SchemeMenu::ProposedName(const Output& output) const {
  const QFileInfo picture(pictureFile_);
  const QString folder = output.lastFolder.isEmpty() ? picture.absolutePath() : output.lastFolder;
  return folder + u'/' + picture.completeBaseName() + output.nameEnding + u'.' + output.suffix;
}

void SchemeMenu::Save(Output& output) {
  // A dialog of its own for each showing, so that nothing of it (its name completion list)
  // outlives it. Unlike the designed save, it asks before replacing a file.
  QFileDialog dialog(scheme_->window(), output.title);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(output.filter);
  dialog.setDefaultSuffix(output.suffix);
  dialog.selectFile(ProposedName(output));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString fileName = dialog.selectedFiles().first();
  output.lastFolder = QFileInfo(fileName).absolutePath();
  try {
    SaveFileReplacing(QFile::encodeName(fileName).toStdString(), output.bytes());
  } catch (const std::exception& error) {
    ShowErrorBox(scheme_->window(), QString::fromUtf8(error.what()));
  }
}

}  // namespace kanvik
