/*
 * Builds the main window and connects its controls to the engine, which holds the open pattern. An
 * opened file passes from ReadPictureToOpen into the engine, and the views are then refreshed from
 * there; outlining, symbol dragging, cloth marking and thread choice likewise change the engine
 * first. Saving takes two images back out of it, the scheme and the table, and asks for a file
 * name for each. Work that may fail runs inside Guarded, which turns an exception into an error
 * box. FormCreate must finish before any handler runs, since the handlers use the control pointers
 * it sets.
 */
#include "app/main_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/about_form.h"
#include "app/fonts.h"
#include "app/hints.h"
#include "app/message_boxes.h"
#include "app/picture_dialog.h"
#include "app/program_icon.h"
#include "app/scheme_menu.h"
#include "app/scheme_view.h"
#include "app/source_view.h"
#include "app/system_reasons.h"
#include "app/table_view.h"
#include "app/thread_dialog.h"
#include "app/up_down.h"
#include "app/window_texts.h"
#include "formats/file_save.h"
#include "formats/scheme_files.h"
#include "threads/pattern_threads.h"
#include "threads/thread_range.h"

namespace kanvik {
namespace {

// What an OXS pattern held that could not be kept, one kind a line under the heading.
QString DroppedText(const std::vector<std::string>& dropped) {
  // Only the heading goes through Tr; the kinds listed under it are decoded as UTF-8 and shown as
  // they come.
  QString text = Tr(texts::kOxsDropped);
  for (const std::string& line : dropped) text += u'\n' + QString::fromStdString(line);
  return text;
}

constexpr int kScrollStep = 8;
// The arrows run from 5 to 100. The start value feeds both the arrows and their label, so the two
// agree before the first click; the help text names 20 as well.
constexpr int kThresholdMinimum = 5;
constexpr int kThresholdMaximum = 100;
constexpr int kThresholdStart = 20;

// The file functions used here take byte strings, so names go through Qt's file-name encoding.
std::string LocalName(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

QRect ToQRect(const Rect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

}  // namespace

TMainForm::TMainForm() : client_(new QWidget) {
  new HintController(this);
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(Tr(texts::kWindowTitle));
  setWindowIcon(ProgramIcon());
  setFont(WindowFont(11));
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
  // cursor_ is declared before engine_ and so destroyed after it: the handler the engine holds
  // cannot outlive the cursor it sets.
  engine_.SetCursorHandler([this](Cursor cursor) { cursor_.Set(cursor); });
  FormCreate();
}

TMainForm::~TMainForm() = default;

QPushButton* TMainForm::MakeButton(const QString& caption, const QString& hint, QRect geometry) {
  auto* button = new QPushButton(caption, client_);
  button->setGeometry(geometry);
  button->setToolTip(hint);
  // Enter presses the button that has the focus, as Space does.
  button->setAutoDefault(true);
  return button;
}

void TMainForm::FormCreate() {
  SRCimage = new SourceView(client_);
  SRCimage->setObjectName(QStringLiteral("SRCimage"));
  SRCimage->setGeometry(8, 0, 161, 129);
  SRCimage->setToolTip(Tr(texts::kSourceHint));

  DSTimage = new SchemeView(engine_, client_);
  DSTimage->setObjectName(QStringLiteral("DSTimage"));
  DSTimage->move(8, 136);
  DSTimage->setToolTip(Tr(texts::kSchemeHint));
  SchemeMenu1 = new SchemeMenu(engine_, written_, DSTimage);
  // TABimage does not exist yet at this point. The lambda captures the window and reads the
  // pointer when the signal arrives, after FormCreate has set it.
  connect(SchemeMenu1, &SchemeMenu::SymbolsRearranged, this, [this] {
    DSTimage->Refresh();
    TABimage->Refresh();
  });

  TABimage = new TableView(engine_, client_);
  TABimage->setObjectName(QStringLiteral("TABimage"));
  TABimage->move(256, 0);
  TABimage->setToolTip(Tr(texts::kTableHint));
  connect(TABimage, &TableView::MouseDown, this, &TMainForm::TABimageMouseDown);
  connect(TABimage, &TableView::MouseUp, this, &TMainForm::TABimageMouseUp);
  connect(TABimage, &TableView::MenuRequested, this, &TMainForm::TABimageMenu);
  entryMenu_ = new QMenu(TABimage);
  connect(entryMenu_->addAction(Tr(texts::kChooseThreadItem)), &QAction::triggered, this,
          [this] { ChooseThread(menuEntry_); });
  clothItem_ = entryMenu_->addAction(Tr(texts::kClothItem));
  clothItem_->setObjectName(QStringLiteral("ClothItem"));
  clothItem_->setCheckable(true);
  // The signal is triggered, not toggled, because TABimageMenu sets the check mark itself before
  // showing the menu; toggled would fire then and mark the cloth without a click. The argument is
  // the state after the click.
  connect(clothItem_, &QAction::triggered, this, [this](bool checked) { MarkCloth(menuEntry_, checked); });

  NSos = new QLabel(Tr(texts::kThresholdLabel) + QString::number(kThresholdStart), client_);
  NSos->setObjectName(QStringLiteral("NSos"));
  NSos->setGeometry(176, 96, 41, 16);
  NSos->setToolTip(Tr(texts::kThresholdHint));
  NSos->setAutoFillBackground(true);
  NSos->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  NSos->setFont(WindowFont(13));

  OpenButton = MakeButton(Tr(texts::kOpenCaption), Tr(texts::kOpenHint), {176, 0, 73, 25});
  OpenButton->setObjectName(QStringLiteral("OpenButton"));
  connect(OpenButton, &QPushButton::clicked, this, &TMainForm::OpenButtonClick);

  PreoButton =
      MakeButton(Tr(texts::kOutlineCaption), Tr(texts::kOutlineHint), {176, 32, 73, 25});
  PreoButton->setObjectName(QStringLiteral("PreoButton"));
  // Stays disabled, like SaveButton, until OpenPictureFile has put a picture into the engine.
  PreoButton->setEnabled(false);
  connect(PreoButton, &QPushButton::clicked, this, &TMainForm::PreoButtonClick);

  SaveButton = MakeButton(Tr(texts::kSaveCaption), Tr(texts::kSaveHint),
                          {176, 64, 73, 25});
  SaveButton->setObjectName(QStringLiteral("SaveButton"));
  SaveButton->setEnabled(false);
  connect(SaveButton, &QPushButton::clicked, this, &TMainForm::SaveButtonClick);

  UpDown1 = new UpDown(kThresholdMinimum, kThresholdMaximum, kThresholdStart, client_);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setGeometry(176, 112, 41, 17);
  UpDown1->setToolTip(Tr(texts::kArrowsHint));
  connect(UpDown1, &UpDown::Click, this, &TMainForm::UpDown1Click);

  HelpButton = MakeButton(Tr(texts::kHelpCaption), QString(), {224, 96, 25, 33});
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  HelpButton->setFont(WindowFont(24));
  connect(HelpButton, &QPushButton::clicked, this, &TMainForm::HelpButtonClick);

  setTabOrder(OpenButton, PreoButton);
  setTabOrder(PreoButton, SaveButton);
  setTabOrder(SaveButton, HelpButton);
  OpenButton->setFocus();

  AddKeys();

  OpenPictureDialog1 = MakeOpenDialog(this);
  OpenPictureDialog1->setObjectName(QStringLiteral("OpenPictureDialog1"));
  SavePictureDialog1 = MakeSaveDialog(this);
  SavePictureDialog1->setObjectName(QStringLiteral("SavePictureDialog1"));

  // Comes after all the controls are made, since it measures them.
  UpdateScrollRange();
}

void TMainForm::AddKeys() {
  // Keys for what the buttons do; the buttons' captions and hints stay as they are.
  const auto key = [this](const QKeySequence& sequence, void (TMainForm::*handler)()) {
    connect(new QShortcut(sequence, this), &QShortcut::activated, this, handler);
  };
  key(QKeySequence(Qt::CTRL | Qt::Key_O), &TMainForm::OpenButtonClick);
  key(QKeySequence(Qt::CTRL | Qt::Key_S), &TMainForm::SaveKeyPressed);
  key(QKeySequence(Qt::Key_F1), &TMainForm::HelpButtonClick);
}

// The shortcut belongs to the window, so it fires even while SaveButton is disabled; the check
// keeps Ctrl+S from saving before a picture is open.
void TMainForm::SaveKeyPressed() {
  if (SaveButton->isEnabled()) SaveButtonClick();
}

// The scroll area does not resize its content by itself, so client_ is fitted to its controls
// here, after anything that may change their sizes. The offset is added because childrenRect
// starts at the first control, not at the origin: controls from x = 8 to x = 600 give a width of
// 592, and 8 + 592 keeps the right edge inside.
void TMainForm::UpdateScrollRange() {
  const QRect controls = client_->childrenRect();
  client_->resize(controls.x() + controls.width(), controls.y() + controls.height());
}

// Qt does not support exceptions leaving a slot, so handlers do their work in here. FileFailure is
// caught first because clauses are tried in order and its Details would otherwise be lost. Steps
// finished before the throw are not undone: a scheme already saved stays when saving the table
// fails.
template <typename Work>
void TMainForm::Guarded(Work&& work) {
  try {
    std::forward<Work>(work)();
  } catch (const FileFailure& failure) {
    ShowErrorBox(this, Tr(failure.what()), failure.Details());
  } catch (const std::exception& error) {
    ShowErrorBox(this, Tr(error.what()));
  }
}

void TMainForm::OpenButtonClick() {
  Guarded([this] {
    if (const std::optional<QString> fileName = OpenPictureDialog1->Execute())
      ForFile(*fileName, [this, &fileName] { OpenPictureFile(*fileName); });
  });
}

// A relative name is resolved against the current directory and tidied: in /work/a, "../cat.bmp"
// becomes /work/cat.bmp. The dialog remembers the name before the attempt, so it is proposed even
// if opening fails.
void TMainForm::OpenNamedPicture(const QString& name) {
  // The dialog hands over full names, and the messages show them.
  const QString fileName = QDir::cleanPath(QDir::current().absoluteFilePath(name));
  OpenPictureDialog1->Remember(fileName);
  Guarded([this, &fileName] { ForFile(fileName, [this, &fileName] { OpenPictureFile(fileName); }); });
}

void TMainForm::OpenPictureFile(const QString& fileName) {
  // Reading and the questions to the user come before any change to the window, so an error or an
  // empty result, which means cancelled, leaves the old picture in place.
  std::optional<OpenedPicture> opened = ReadPictureToOpen(LocalName(fileName), photoSettings_, this);
  if (!opened) return;
  // The pattern and picture are moved out of opened here, so the source view below takes its
  // picture from the engine; only dropped is still read from opened.
  engine_.Open(std::move(opened->pattern), std::move(opened->picture), opened->symbols);
  pictureFile_ = fileName;
  written_.SetOpenPicture(fileName);
  SchemeMenu1->PictureOpened(fileName);
  SRCimage->SetPicture(engine_.SourcePicture());
  DSTimage->Refresh();
  PreoButton->setEnabled(true);
  SaveButton->setEnabled(true);
  TABimage->Refresh();
  UpdateScrollRange();
  if (!opened->dropped.empty()) ShowProgramMessage(DroppedText(opened->dropped));
}

void TMainForm::PreoButtonClick() {
  Guarded([this] {
    bool firstArea = true;
    engine_.OutlinePass(UpDown1->Position(), [this, &firstArea](const Rect& changed) {
      // The pass began with a full redraw, which the first framed area brings to the screen.
      DSTimage->RepaintNow(firstArea ? DSTimage->rect() : ToQRect(changed));
      firstArea = false;
    });
    // Refreshes the whole view at the end; when the pass reports no area, nothing has been
    // repainted before this.
    DSTimage->Refresh();
  });
}

void TMainForm::SaveButtonClick() {
  Guarded([this] {
    SavePictureDialog1->setWindowTitle(Tr(texts::kSaveSchemeTitle));
    SavePictureDialog1->setDefaultSuffix(QStringLiteral("BMP"));
    SavePictureDialog1->StartIn(QFileInfo(pictureFile_).absolutePath());
    // Cancelling the scheme's question cancels the whole save.
    const std::optional<QString> schemeFile = AskSchemeFile();
    if (!schemeFile) return;
    ForFile(*schemeFile, [this, &schemeFile] {
      SaveFileReplacing(LocalName(*schemeFile), SchemeFile(engine_.SchemeImage()));
    });
    // Recorded only once the write has succeeded, so a failed save does not make the file count as
    // this window's own.
    written_.Wrote(*schemeFile);
    SavePictureDialog1->setWindowTitle(Tr(texts::kSaveTableTitle));
    // Cancelling here skips only the table; the scheme is already on disk.
    if (const std::optional<QString> tableFile = AskTableFile(*schemeFile)) {
      ForFile(*tableFile, [this, &tableFile] { SaveFileReplacing(LocalName(*tableFile), TableFile(engine_.TableImage())); });
      written_.Wrote(*tableFile);
    }
  });
}

// Refusing to replace a file brings the dialog back, so the loop ends only with an approved name
// or, on cancel, with none.
std::optional<QString> TMainForm::AskSchemeFile() {
  for (;;) {
    std::optional<QString> schemeFile = SavePictureDialog1->Execute();
    if (!schemeFile || written_.MayReplace(this, *schemeFile)) return schemeFile;
  }
}

std::optional<QString> TMainForm::AskTableFile(const QString& schemeFile) {
  for (;;) {
    std::optional<QString> tableFile = SavePictureDialog1->Execute();
    if (!tableFile) return tableFile;
    // Must be tested before MayReplace: the scheme has just been recorded as written by this
    // window, so MayReplace would let the table overwrite it without asking. Answering no returns
    // to the dialog.
    if (SameFile(*tableFile, schemeFile)) {
      // The question proposes the scheme's name, so the natural Enter would replace the scheme.
      if (AskYesNo(this, Tr(texts::kTableOverSchemeQuestion).arg(*tableFile))) return tableFile;
    } else if (written_.MayReplace(this, *tableFile)) {
      return tableFile;
    }
  }
}

void TMainForm::TABimageMenu(QPoint position, QPoint globalPosition) {
  const int entry = engine_.EntryAt(position.x(), position.y());
  const Pattern& pattern = engine_.GetPattern();
  // The sign is tested first, since -1 cast to size_t would index far past the end. Entries that
  // no cell uses get no menu.
  if (entry < 0 || pattern.CellsPerEntry()[static_cast<std::size_t>(entry)] == 0) return;
  // popup returns at once, so the entry is kept for the menu's handlers, which run later.
  menuEntry_ = entry;
  clothItem_->setChecked(entry == pattern.ClothEntry());
  entryMenu_->popup(globalPosition);
}

void TMainForm::MarkCloth(int entry, bool cloth) {
  Guarded([this, entry, cloth] {
    engine_.MarkCloth(cloth ? entry : -1);
    // An entry that was the cloth from the start has no thread yet: it takes its nearest.
    const Pattern& pattern = engine_.GetPattern();
    // Unmarking entry 3, for example, goes on only if threads.at(3) is empty; an entry that
    // already has a thread keeps it.
    if (cloth || pattern.threads.at(static_cast<std::size_t>(entry))) return;
    const ThreadRange& range = DmcRange();
    const int nearest = range.Nearest(pattern.model.palette[static_cast<std::size_t>(entry)]).thread;
    engine_.SetThread(entry, ThreadForEntry(pattern, entry, range, nearest, ThreadSource::Nearest));
  });
}

// Offers the entry's present thread as the starting choice, or -1 when it has none. The engine
// changes only if the dialog is accepted with a thread chosen, and the result is recorded as
// chosen by hand, unlike the nearest match MarkCloth assigns.
void TMainForm::ChooseThread(int entry) {
  Guarded([this, entry] {
    const Pattern& pattern = engine_.GetPattern();
    const ThreadRange& range = DmcRange();
    const auto& now = pattern.threads.at(static_cast<std::size_t>(entry));
    ThreadDialog dialog(range, pattern.model.palette[static_cast<std::size_t>(entry)],
                        now ? range.Find(now->number) : -1, photoSettings_.stash, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (const std::optional<int> thread = dialog.Chosen())
      engine_.SetThread(entry, ThreadForEntry(pattern, entry, range, *thread, ThreadSource::Hand));
  });
}

// Updates the label only; the outline takes the new threshold at the next press of PreoButton.
void TMainForm::UpDown1Click() { NSos->setText(Tr(texts::kThresholdLabel) + QString::number(UpDown1->Position())); }

void TMainForm::HelpButtonClick() {
  // Until SetAbout has supplied the window, the help button and F1 do nothing.
  if (about_ != nullptr) about_->ShowInFront();
}

void TMainForm::TABimageMouseDown(QPoint position) {
  Guarded([this, position] { engine_.PressTable(position.x(), position.y()); });
}

// Ends what TABimageMouseDown began. When ReleaseTable returns false the views are left alone;
// otherwise both are redrawn, because the scheme and the table show the same symbols.
void TMainForm::TABimageMouseUp(QPoint position) {
  Guarded([this, position] {
    if (!engine_.ReleaseTable(position.x(), position.y())) return;
    DSTimage->Refresh();
    TABimage->Refresh();
    UpdateScrollRange();
  });
}

}  // namespace kanvik
