#include "app/main_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/about_form.h"
#include "app/fonts.h"
#include "app/hints.h"
#include "app/message_boxes.h"
#include "app/picture_dialog.h"
#include "app/program_icon.h"
#include "app/scheme_menu.h"
#include "app/scheme_view.h"
#include "app/source_view.h"
#include "app/table_view.h"
#include "app/up_down.h"
#include "formats/file_save.h"
#include "formats/picture_file.h"
#include "formats/scheme_files.h"
#include "scheme/picture_model.h"

namespace kanvik {
namespace {

constexpr int kExitTooManyColours = 1;
constexpr int kScrollStep = 8;
constexpr int kThresholdMinimum = 5;
constexpr int kThresholdMaximum = 100;
constexpr int kThresholdStart = 20;

std::string LocalName(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

// The same file, however the two names are spelt.
bool SameFile(const QString& a, const QString& b) {
  std::error_code error;
  return std::filesystem::equivalent(std::filesystem::path(LocalName(a)), std::filesystem::path(LocalName(b)), error);
}

QRect ToQRect(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

}  // namespace

TMainForm::TMainForm() : client_(new QWidget) {
  new HintController(this);
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("        Канвик"));
  setWindowIcon(ProgramIcon());
  setFont(DesignFont(11));
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  move(10, 15);
  resize(624, 427);
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
    bar->setSingleStep(kScrollStep);
    // The content moves once the thumb is released, not while it is dragged.
    bar->setTracking(false);
  }
  client_->setAutoFillBackground(true);
  setWidget(client_);
  engine_.SetCursorHandler([this](Cursor cursor) { cursor_.Set(cursor); });
  FormCreate();
}

TMainForm::~TMainForm() = default;

QPushButton* TMainForm::MakeButton(const QString& caption, const QString& hint, QRect geometry) {
  auto* button = new QPushButton(caption, client_);
  button->setGeometry(geometry);
  button->setToolTip(hint);
  // As in the platform's forms, Enter presses the button that has the focus.
  button->setAutoDefault(true);
  return button;
}

void TMainForm::FormCreate() {
  SRCimage = new SourceView(client_);
  SRCimage->setObjectName(QStringLiteral("SRCimage"));
  SRCimage->setGeometry(8, 0, 161, 129);
  SRCimage->setToolTip(QStringLiteral("Исходная картинка"));

  DSTimage = new SchemeView(engine_, client_);
  DSTimage->setObjectName(QStringLiteral("DSTimage"));
  DSTimage->move(8, 136);
  DSTimage->setToolTip(QStringLiteral("Схема"));
  SchemeMenu1 = new SchemeMenu(engine_, DSTimage);
  connect(SchemeMenu1, &SchemeMenu::SymbolsRearranged, this, [this] {
    DSTimage->Refresh();
    TABimage->Refresh();
  });

  TABimage = new TableView(engine_, client_);
  TABimage->setObjectName(QStringLiteral("TABimage"));
  TABimage->move(256, 0);
  TABimage->setToolTip(QStringLiteral("Таблица цветов/значков"));
  connect(TABimage, &TableView::MouseDown, this, &TMainForm::TABimageMouseDown);
  connect(TABimage, &TableView::MouseUp, this, &TMainForm::TABimageMouseUp);

  NSos = new QLabel(QStringLiteral("S=20"), client_);
  NSos->setObjectName(QStringLiteral("NSos"));
  NSos->setGeometry(176, 96, 41, 16);
  NSos->setToolTip(QStringLiteral("Сколько обводить"));
  NSos->setAutoFillBackground(true);
  NSos->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  NSos->setFont(DesignFont(13));

  OpenButton = MakeButton(QStringLiteral("Исходная"), QStringLiteral("Прочесть исходную картинку"), {176, 0, 73, 25});
  OpenButton->setObjectName(QStringLiteral("OpenButton"));
  connect(OpenButton, &QPushButton::clicked, this, &TMainForm::OpenButtonClick);

  PreoButton =
      MakeButton(QStringLiteral("Обвести"), QStringLiteral("Очертить группу одинаковых точек"), {176, 32, 73, 25});
  PreoButton->setObjectName(QStringLiteral("PreoButton"));
  PreoButton->setEnabled(false);
  connect(PreoButton, &QPushButton::clicked, this, &TMainForm::PreoButtonClick);

  SaveButton = MakeButton(QStringLiteral("Сохранить "), QStringLiteral("Записать на диск схему и таблицу цветов"),
                          {176, 64, 73, 25});
  SaveButton->setObjectName(QStringLiteral("SaveButton"));
  SaveButton->setEnabled(false);
  connect(SaveButton, &QPushButton::clicked, this, &TMainForm::SaveButtonClick);

  UpDown1 = new UpDown(kThresholdMinimum, kThresholdMaximum, kThresholdStart, client_);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setGeometry(176, 112, 41, 17);
  UpDown1->setToolTip(QStringLiteral("Изменить количество обводимых"));
  connect(UpDown1, &UpDown::Click, this, &TMainForm::UpDown1Click);

  HelpButton = MakeButton(QStringLiteral("?"), QString(), {224, 96, 25, 33});
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  HelpButton->setFont(DesignFont(24));
  connect(HelpButton, &QPushButton::clicked, this, &TMainForm::HelpButtonClick);

  setTabOrder(OpenButton, PreoButton);
  setTabOrder(PreoButton, SaveButton);
  setTabOrder(SaveButton, HelpButton);
  OpenButton->setFocus();

  OpenPictureDialog1 = MakeOpenDialog(this);
  OpenPictureDialog1->setObjectName(QStringLiteral("OpenPictureDialog1"));
  SavePictureDialog1 = MakeSaveDialog(this);
  SavePictureDialog1->setObjectName(QStringLiteral("SavePictureDialog1"));

  UpdateScrollRange();
}

void TMainForm::UpdateScrollRange() {
  const QRect controls = client_->childrenRect();
  client_->resize(controls.x() + controls.width(), controls.y() + controls.height());
}

template <typename Work>
void TMainForm::Guarded(Work&& work) {
  try {
    std::forward<Work>(work)();
  } catch (const std::exception& error) {
    ShowErrorBox(this, QString::fromUtf8(error.what()));
  }
}

void TMainForm::OpenButtonClick() {
  Guarded([this] {
    if (const std::optional<QString> fileName = OpenPictureDialog1->Execute()) OpenPictureFile(*fileName);
  });
}

void TMainForm::OpenNamedPicture(const QString& name) {
  // The dialog hands over full names, and the messages show them.
  const QString fileName = QDir::cleanPath(QDir::current().absoluteFilePath(name));
  OpenPictureDialog1->Remember(fileName);
  Guarded([this, &fileName] { OpenPictureFile(fileName); });
}

void TMainForm::OpenPictureFile(const QString& fileName) {
  std::optional<OpenedPicture> opened;
  try {
    opened = ReadPictureToOpen(LocalName(fileName), photoSettings_, this);
    if (!opened) return;
    engine_.Open(std::move(opened->pattern), std::move(opened->picture), opened->symbols);
  } catch (const TooManyColoursError& error) {
    ShowProgramMessage(QString::fromUtf8(error.what()));
    emit ProgramEndRequested(kExitTooManyColours);
    return;
  }
  pictureFile_ = fileName;
  SchemeMenu1->PictureOpened(fileName);
  SRCimage->SetPicture(engine_.SourcePicture());
  DSTimage->Refresh();
  PreoButton->setEnabled(true);
  SaveButton->setEnabled(true);
  TABimage->Refresh();
  UpdateScrollRange();
}

void TMainForm::PreoButtonClick() {
  Guarded([this] {
    bool firstArea = true;
    engine_.OutlinePass(UpDown1->Position(), [this, &firstArea](const PixelRect& changed) {
      // The pass began with a full redraw, which the first framed area brings to the screen.
      DSTimage->RepaintNow(firstArea ? DSTimage->rect() : ToQRect(changed));
      firstArea = false;
    });
    DSTimage->Refresh();
  });
}

void TMainForm::SaveButtonClick() {
  Guarded([this] {
    SavePictureDialog1->setWindowTitle(QStringLiteral("Сохранить схему"));
    SavePictureDialog1->setDefaultSuffix(QStringLiteral("BMP"));
    SavePictureDialog1->StartIn(QFileInfo(pictureFile_).absolutePath());
    const std::optional<QString> schemeFile = SavePictureDialog1->Execute();
    if (schemeFile) SaveFileReplacing(LocalName(*schemeFile), SchemeFile(engine_.SchemeImage()));
    SavePictureDialog1->setWindowTitle(QStringLiteral("Сохранить цвета"));
    if (const std::optional<QString> tableFile = AskTableFile(schemeFile))
      SaveFileReplacing(LocalName(*tableFile), TableFile(engine_.TableImage()));
  });
}

std::optional<QString> TMainForm::AskTableFile(const std::optional<QString>& schemeFile) {
  for (;;) {
    std::optional<QString> tableFile = SavePictureDialog1->Execute();
    // The question proposes the scheme's name, so the natural Enter would replace the scheme.
    if (!tableFile || !schemeFile || !SameFile(*tableFile, *schemeFile) ||
        AskYesNo(this, QStringLiteral("Файл %1 уже содержит схему. Заменить?").arg(*tableFile)))
      return tableFile;
  }
}

void TMainForm::UpDown1Click() { NSos->setText(QStringLiteral("S=") + QString::number(UpDown1->Position())); }

void TMainForm::HelpButtonClick() {
  if (about_ != nullptr) about_->ShowInFront();
}

void TMainForm::TABimageMouseDown(QPoint position) {
  Guarded([this, position] { engine_.PressTable(position.x(), position.y()); });
}

void TMainForm::TABimageMouseUp(QPoint position) {
  Guarded([this, position] {
    if (!engine_.ReleaseTable(position.x(), position.y())) return;
    DSTimage->Refresh();
    TABimage->Refresh();
    UpdateScrollRange();
  });
}

}  // namespace kanvik
