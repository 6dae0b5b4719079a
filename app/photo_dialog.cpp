#include "app/photo_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>
#include <utility>

#include "app/fonts.h"
#include "app/message_boxes.h"
#include "app/preview_sketch.h"
#include "app/stitch_preview.h"
#include "app/system_reasons.h"
#include "app/window_texts.h"
#include "threads/stash.h"
#include "threads/thread_range.h"

namespace kanvik {
namespace {

// The preview's square area starts at about half the screen, within these sides; the dialog can
// then be resized, down to the smallest area.
constexpr int kSmallestPreviewBox = 320;
constexpr int kLargestPreviewBox = 720;
constexpr int kSmallestPreviewArea = 160;
// The zooms offered besides the whole picture: pixels a stitch.
constexpr int kZooms[] = {2, 4, 8, 16};

bool operator==(StitchSize a, StitchSize b) { return a.width == b.width && a.height == b.height; }

// The size a part of the photo gets with one side given, the other following its proportions.
StitchSize WithWidth(Rect part, int width) { return FitStitchSize(part.width, part.height, width, 0); }
StitchSize WithHeight(Rect part, int height) { return FitStitchSize(part.width, part.height, 0, height); }

// The largest size in stitches with the part's proportions: its longer side at the limit.
StitchSize LargestSize(Rect part) {
  return part.width >= part.height ? WithWidth(part, kMaxStitchSide) : WithHeight(part, kMaxStitchSide);
}

// The size with the longer side given, the other following the part's proportions.
StitchSize WithLongSide(Rect part, int longSide) {
  const StitchSize largest = LargestSize(part);
  return part.width >= part.height ? WithWidth(part, std::min(longSide, largest.width))
                                   : WithHeight(part, std::min(longSide, largest.height));
}

// The cloths the dialog offers, in its box's order; «своя…» asks for a colour of one's own.
struct ClothChoice {
  const char* text;
  std::optional<Colour> colour;
  bool own;
};
const ClothChoice kClothChoices[] = {
    {texts::kClothWhite, kWhite, false},
    {texts::kClothCream, MakeColour(0xF3, 0xEC, 0xD8), false},
    {texts::kClothBlack, kBlack, false},
    {texts::kClothOwn, std::nullopt, true},
    {texts::kClothNone, std::nullopt, false},
};

std::size_t OwnClothIndex() {
  for (std::size_t i = 0; i < std::size(kClothChoices); ++i)
    if (kClothChoices[i].own) return i;
  return 0;
}

// A stash list read for the dialog: the threads it names, or nothing after the error box.
std::optional<std::vector<int>> ReadStashFile(const QString& fileName, QWidget* parent) {
  try {
    return LoadStash(QFile::encodeName(fileName).toStdString(), DmcRange());
  } catch (const UnknownThreadsError& error) {
    QStringList numbers;
    for (const std::string& number : error.Numbers()) numbers << QString::fromStdString(number);
    ShowErrorBox(parent, Tr(texts::kUnknownThreads).arg(numbers.join(QStringLiteral(", "))));
  } catch (const EmptyStashError&) {
    ShowErrorBox(parent, Tr(texts::kNoThreads));
  } catch (const Error& error) {
    ShowErrorBox(parent, Tr(error.what()), FailureDetails(error, fileName));
  }
  return std::nullopt;
}

QString Decimal(double value, int decimals) {
  return QLocale(QLocale::Russian, QLocale::Russia).toString(value, 'f', decimals);
}

int PreviewBoxFor(const QScreen* screen) {
  if (screen == nullptr) return kSmallestPreviewBox;
  const QRect available = screen->availableGeometry();
  return std::clamp(std::min(available.width() / 2, available.height() * 2 / 3), kSmallestPreviewBox,
                    kLargestPreviewBox);
}

// The smallest-area box: its least value reads «любой» however it was reached. Qt shows that
// text when the arrows reach the value; a typed value keeps its digits, so they are replaced
// once the typing is done.
class AreaSpinBox : public QSpinBox {
 public:
  explicit AreaSpinBox(QWidget* parent) : QSpinBox(parent) {
    connect(this, &QSpinBox::editingFinished, this, [this] {
      if (value() == minimum() && !specialValueText().isEmpty()) lineEdit()->setText(specialValueText());
    });
  }
};

QString ZoomText(int pixelsPerStitch) {
  // "точки" after 2, 3 and 4, "точек" after the others here.
  return Tr(texts::kZoomPixels)
      .arg(pixelsPerStitch)
      .arg(pixelsPerStitch <= 4 ? Tr(texts::kPixelsFew) : Tr(texts::kPixelsMany));
}

template <typename Box = QSpinBox>
QSpinBox* MakeSpinBox(int minimum, int maximum, const QString& hint, QWidget* parent) {
  auto* box = new Box(parent);
  box->setRange(minimum, maximum);
  box->setToolTip(hint);
  return box;
}

}  // namespace

PhotoDialog::PhotoDialog(IntakePicture photo, const PhotoSettings& settings, QWidget* parent, const QString& title,
                         bool chart)
    : QDialog(parent),
      photo_(std::move(photo)),
      measured_(photo_.MeasuredForMargins()),
      chart_(chart || photo_.IsChart()),
      part_(PartFor(settings.cloth, settings.keepMargins)),
      proposal_(IntakeStitchSize(part_, chart_, 0, 0)),
      shown_(CutToPart(measured_, photo_.Width(), photo_.Height(), part_)),
      largest_(LargestSize(part_)),
      previewBox_(PreviewBoxFor(parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen())) {
  setObjectName(QStringLiteral("PhotoDialog"));
  setWindowTitle(Tr(texts::kPhotoTitle));
  setFont(WindowFont(11));
  setModal(true);
  MakeControls();
  LayOut();
  ApplySettings(settings);
  TitleEdit->setText(title);
  // One reduction at a time off the window's thread; a newer change supersedes the queued one.
  pool_.setMaxThreadCount(1);
  connect(&watcher_, &QFutureWatcher<PreviewWork>::finished, this, &PhotoDialog::WorkFinished);
  ++generation_;
  ShowExact(WorkOut(generation_, ChosenSize(), part_, ChosenIntake(), stop_.get_token()));
}

PhotoDialog::~PhotoDialog() {
  // Work still queued or running refers to the photo: it is stopped and waited for first.
  stop_.request_stop();
  pool_.clear();
  pool_.waitForDone();
}

void PhotoDialog::MakeControls() {
  SizeLabel = new QLabel(this);
  ShowPictureSize();
  WidthEdit = MakeSpinBox(1, largest_.width, Tr(texts::kWidthHint), this);
  HeightEdit = MakeSpinBox(1, largest_.height, Tr(texts::kHeightHint), this);
  ColoursEdit = MakeSpinBox(1, kMaxThreadColours, Tr(texts::kColoursHint), this);
  AreaEdit = MakeSpinBox<AreaSpinBox>(
      1, kMaxMinArea, Tr(texts::kAreaHint), this);
  AreaEdit->setSpecialValueText(Tr(texts::kAnyArea));
  DitherCheck = new QCheckBox(Tr(texts::kDitherCaption), this);
  DitherCheck->setToolTip(Tr(texts::kDitherHint));
  PreviewImage = new StitchPreview(this);
  PreviewImage->setToolTip(Tr(texts::kPreviewHint));
  ZoomBox = new QComboBox(this);
  ZoomBox->setToolTip(Tr(texts::kZoomHint));
  ZoomBox->addItem(Tr(texts::kZoomWhole), StitchPreview::kFit);
  for (const int zoom : kZooms) ZoomBox->addItem(ZoomText(zoom), zoom);
  ClothBox = new QComboBox(this);
  ClothBox->setToolTip(Tr(texts::kClothHint));
  for (const ClothChoice& choice : kClothChoices) ClothBox->addItem(Tr(choice.text));
  StashCheck = new QCheckBox(Tr(texts::kStashCaption), this);
  StashCheck->setToolTip(Tr(texts::kStashHint));
  CountLabel = new QLabel(this);
  CountLabel->setToolTip(Tr(texts::kCountHint));
  MarginsCheck = new QCheckBox(Tr(texts::kMarginsCaption), this);
  MarginsCheck->setToolTip(Tr(texts::kMarginsHint));
  TitleEdit = new QLineEdit(this);
  TitleEdit->setToolTip(Tr(texts::kPatternTitleHint));
  AuthorEdit = new QLineEdit(this);
  AuthorEdit->setToolTip(Tr(texts::kAuthorHint));
  CopyrightEdit = new QLineEdit(this);
  CopyrightEdit->setToolTip(Tr(texts::kCopyrightHint));
  ErrorLabel = new QLabel(this);
  ErrorLabel->setToolTip(Tr(texts::kErrorHint));
  ConfettiLabel = new QLabel(this);
  ConfettiLabel->setToolTip(Tr(texts::kConfettiHint));
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(Tr(texts::kOk));
  Buttons->button(QDialogButtonBox::Cancel)->setText(Tr(texts::kCancel));

  connect(WidthEdit, &QSpinBox::valueChanged, this, &PhotoDialog::WidthChanged);
  connect(HeightEdit, &QSpinBox::valueChanged, this, &PhotoDialog::HeightChanged);
  connect(ColoursEdit, &QSpinBox::valueChanged, this, &PhotoDialog::SettingsChanged);
  connect(AreaEdit, &QSpinBox::valueChanged, this, &PhotoDialog::SettingsChanged);
  connect(DitherCheck, &QCheckBox::toggled, this, &PhotoDialog::SettingsChanged);
  connect(ZoomBox, &QComboBox::currentIndexChanged, this, &PhotoDialog::ZoomChanged);
  connect(ClothBox, &QComboBox::activated, this, &PhotoDialog::ClothChosen);
  connect(StashCheck, &QCheckBox::toggled, this, &PhotoDialog::StashToggled);
  connect(MarginsCheck, &QCheckBox::toggled, this, [this](bool keep) {
    UsePart(PartFor(cloth_, keep));
    SettingsChanged();
  });
  connect(Buttons, &QDialogButtonBox::accepted, this, &PhotoDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &PhotoDialog::reject);
}

void PhotoDialog::LayOut() {
  auto* form = new QFormLayout;
  form->addRow(SizeLabel);
  form->addRow(Tr(texts::kWidthLabel), WidthEdit);
  form->addRow(Tr(texts::kHeightLabel), HeightEdit);
  form->addRow(Tr(texts::kColoursLabel), ColoursEdit);
  form->addRow(Tr(texts::kAreaLabel), AreaEdit);
  form->addRow(DitherCheck);
  form->addRow(Tr(texts::kClothLabel), ClothBox);
  form->addRow(MarginsCheck);
  form->addRow(StashCheck);
  form->addRow(Tr(texts::kPatternTitleLabel), TitleEdit);
  form->addRow(Tr(texts::kAuthorLabel), AuthorEdit);
  form->addRow(Tr(texts::kCopyrightLabel), CopyrightEdit);
  form->addRow(Tr(texts::kZoomLabel), ZoomBox);
  form->addRow(CountLabel);
  form->addRow(ErrorLabel);
  form->addRow(ConfettiLabel);

  auto* settingsColumn = new QVBoxLayout;
  settingsColumn->addLayout(form);
  settingsColumn->addStretch();

  // The preview takes whatever room the dialog is given; the settings keep their own width.
  viewport_ = new QScrollArea(this);
  viewport_->setWidget(PreviewImage);
  viewport_->setAlignment(Qt::AlignCenter);
  viewport_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  viewport_->viewport()->installEventFilter(this);

  auto* columns = new QHBoxLayout;
  columns->addLayout(settingsColumn);
  columns->addWidget(viewport_, 1);

  auto* whole = new QVBoxLayout(this);
  whole->addLayout(columns, 1);
  whole->addWidget(Buttons);

  // The first size gives the preview its square box beside the settings; the dialog can then
  // be made smaller down to the smallest area.
  const int side = previewBox_ + 2 * viewport_->frameWidth();
  viewport_->setMinimumSize(side, side);
  whole->activate();
  resize(minimumSizeHint());
  viewport_->setMinimumSize(kSmallestPreviewArea, kSmallestPreviewArea);
}

bool PhotoDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport_->viewport() && event->type() == QEvent::Resize)
    PreviewImage->SetArea(viewport_->viewport()->size());
  return QDialog::eventFilter(watched, event);
}

void PhotoDialog::ZoomChanged() {
  PreviewImage->SetZoom(ZoomBox->currentData().toInt());
  CentrePreview();
}

void PhotoDialog::ApplySettings(const PhotoSettings& settings) {
  const QSignalBlocker width(WidthEdit);
  const QSignalBlocker height(HeightEdit);
  // The first preview follows once the settings are all in place.
  const QSignalBlocker colours(ColoursEdit);
  const QSignalBlocker area(AreaEdit);
  const QSignalBlocker dither(DitherCheck);
  const StitchSize size = settings.longSide > 0 ? WithLongSide(part_, settings.longSide) : proposal_;
  WidthEdit->setValue(size.width);
  HeightEdit->setValue(size.height);
  ColoursEdit->setValue(settings.colours);
  AreaEdit->setValue(settings.minArea);
  DitherCheck->setChecked(settings.dither);
  {
    const QSignalBlocker margins(MarginsCheck);
    MarginsCheck->setChecked(settings.keepMargins);
  }
  AuthorEdit->setText(settings.author);
  CopyrightEdit->setText(settings.copyright);
  cloth_ = settings.cloth;
  ShowCloth(cloth_);
  stash_ = settings.stash;
  stashFile_ = settings.stashFile;
  const QSignalBlocker stash(StashCheck);
  StashCheck->setChecked(!stash_.empty());
  if (!stash_.empty()) StashCheck->setText(Tr(texts::kStashCount).arg(stash_.size()));
}

void PhotoDialog::ShowCloth(const std::optional<Colour>& cloth) {
  const QSignalBlocker blocker(ClothBox);
  for (std::size_t i = 0; i < std::size(kClothChoices); ++i) {
    if (kClothChoices[i].own || kClothChoices[i].colour != cloth) continue;
    ClothBox->setCurrentIndex(static_cast<int>(i));
    return;
  }
  ClothBox->setCurrentIndex(static_cast<int>(OwnClothIndex()));
}

void PhotoDialog::ClothChosen(int index) {
  const ClothChoice& choice = kClothChoices[static_cast<std::size_t>(index)];
  if (choice.own) {
    const QColor start = cloth_ ? QColor(RedOf(*cloth_), GreenOf(*cloth_), BlueOf(*cloth_)) : QColor(Qt::white);
    const QColor chosen = QColorDialog::getColor(start, this, Tr(texts::kClothColourTitle));
    if (chosen.isValid())
      cloth_ = MakeColour(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
                          static_cast<std::uint8_t>(chosen.blue()));
  } else {
    cloth_ = choice.colour;
  }
  ShowCloth(cloth_);
  UsePart(PartFor(cloth_, MarginsCheck->isChecked()));
  SettingsChanged();
}

Rect PhotoDialog::PartFor(const std::optional<Colour>& cloth, bool keepMargins) const {
  // Measured on the photo as first decoded, so that the window's thread never decodes.
  const std::optional<Colour> cutOn = keepMargins ? std::nullopt : cloth;
  return PartWithoutPlainMargins(measured_, photo_.Width(), photo_.Height(), cutOn);
}

void PhotoDialog::UsePart(Rect part) {
  if (part == part_) return;
  const StitchSize chosen = ChosenSize();
  const bool proposed = chosen == proposal_;
  part_ = part;
  proposal_ = IntakeStitchSize(part_, chart_, 0, 0);
  largest_ = LargestSize(part_);
  shown_ = CutToPart(measured_, photo_.Width(), photo_.Height(), part_);
  const StitchSize size = proposed ? proposal_ : WithLongSide(part_, std::max(chosen.width, chosen.height));
  const QSignalBlocker width(WidthEdit);
  const QSignalBlocker height(HeightEdit);
  WidthEdit->setRange(1, largest_.width);
  HeightEdit->setRange(1, largest_.height);
  WidthEdit->setValue(size.width);
  HeightEdit->setValue(size.height);
  ShowPictureSize();
}

void PhotoDialog::ShowPictureSize() {
  const bool cut = !(part_ == WholePicture(photo_.Width(), photo_.Height()));
  SizeLabel->setText(cut ? Tr(texts::kPictureWithoutMargins)
                               .arg(photo_.Width())
                               .arg(photo_.Height())
                               .arg(part_.width)
                               .arg(part_.height)
                         : Tr(texts::kPictureSize).arg(photo_.Width()).arg(photo_.Height()));
}

void PhotoDialog::StashToggled(bool on) {
  const QSignalBlocker blocker(StashCheck);
  if (!on) {
    stash_.clear();
    StashCheck->setText(Tr(texts::kStashCaption));
    SettingsChanged();
    return;
  }
  const QString fileName = QFileDialog::getOpenFileName(this, Tr(texts::kStashTitle),
                                                        QFileInfo(stashFile_).absolutePath(), Tr(texts::kStashFilter));
  std::optional<std::vector<int>> stash = fileName.isEmpty() ? std::nullopt : ReadStashFile(fileName, this);
  if (!stash) {
    StashCheck->setChecked(!stash_.empty());
    return;
  }
  stash_ = std::move(*stash);
  stashFile_ = fileName;
  StashCheck->setText(Tr(texts::kStashCount).arg(stash_.size()));
  SettingsChanged();
}

PhotoSettings PhotoDialog::Settings() const {
  const StitchSize size = ChosenSize();
  return {size == proposal_ ? 0 : std::max(size.width, size.height),
          ColoursEdit->value(),
          AreaEdit->value(),
          DitherCheck->isChecked(),
          cloth_,
          stash_,
          stashFile_,
          MarginsCheck->isChecked(),
          AuthorEdit->text(),
          CopyrightEdit->text()};
}

StitchSize PhotoDialog::ChosenSize() const { return {WidthEdit->value(), HeightEdit->value()}; }

IntakeSettings PhotoDialog::ChosenIntake() const {
  IntakeSettings intake;
  intake.width = WidthEdit->value();
  intake.height = HeightEdit->value();
  intake.colours = ColoursEdit->value();
  intake.minArea = AreaEdit->value();
  intake.dither = DitherCheck->isChecked();
  intake.keepMargins = MarginsCheck->isChecked();
  intake.cloth = cloth_;
  intake.stash = stash_;
  return intake;
}

Pattern PhotoDialog::ResultPattern() {
  const Reduction& reduction = Result();
  Pattern pattern = PatternOfReduction(reduction, *sized_, ChosenIntake(), DmcRange());
  pattern.title = TitleEdit->text().toStdString();
  pattern.author = AuthorEdit->text().toStdString();
  pattern.copyright = CopyrightEdit->text().toStdString();
  return pattern;
}

void PhotoDialog::WidthChanged(int width) {
  const QSignalBlocker blocker(HeightEdit);
  HeightEdit->setValue(WithWidth(part_, width).height);
  SettingsChanged();
}

void PhotoDialog::HeightChanged(int height) {
  const QSignalBlocker blocker(WidthEdit);
  WidthEdit->setValue(WithHeight(part_, height).width);
  SettingsChanged();
}

void PhotoDialog::SettingsChanged() {
  // The change shows at once as a sketch from the last exact result, and the exact reduction
  // for it starts at once off the window's thread; a later change supersedes it.
  pending_ = true;
  const StitchSize size = ChosenSize();
  const Rect part = part_;
  const IntakeSettings intake = ChosenIntake();
  ShowSketch(size, intake.colours);
  // The figures are the last exact result's until the new one comes: greyed meanwhile.
  CountLabel->setEnabled(false);
  ErrorLabel->setEnabled(false);
  ConfettiLabel->setEnabled(false);
  const int generation = ++generation_;
  // The work of the change before stops where it is; what it finished stays in the stages.
  stop_.request_stop();
  stop_ = std::stop_source();
  watcher_.setFuture(QtConcurrent::run(&pool_, [this, generation, size, part, intake, stop = stop_.get_token()] {
    return WorkOut(generation, size, part, intake, stop);
  }));
}

PhotoDialog::PreviewWork PhotoDialog::WorkOut(int generation, StitchSize size, Rect part, const IntakeSettings& intake,
                                              std::stop_token stop) {
  PreviewWork work;
  work.generation = generation;
  // Work queued behind a newer change is not done at all.
  if (stop.stop_requested()) return work;
  // Waiting for a future may run its work on the window's thread while older work is still
  // stopping on the pool's: the stages are used by one at a time.
  const std::lock_guard<std::mutex> stagesInUse(stagesLock_);
  try {
    // A size change keeps the photo as decoded for its scale (decoding it once at a scale it
    // was not yet); any other change keeps the sized picture and the reduction's stages that it
    // does not touch.
    if (!stages_ || !(stagesAt_ == size) || !(stagesPart_ == part)) {
      stagesSized_ = std::make_shared<const Picture>(SizedToStitches(*photo_.For(size, part), size));
      stages_ = std::make_unique<ReductionCache>(*stagesSized_);
      stagesAt_ = size;
      stagesPart_ = part;
    }
    work.sized = stagesSized_;
    work.size = size;
    work.part = part;
    work.reduction = ReduceKeepingTheBlank(intake, [this, &stop](const ReductionSettings& asked) {
      ReductionSettings stoppable = asked;
      stoppable.stop = stop;
      return stages_->Reduce(stoppable);
    });
    work.done = true;
  } catch (const ReductionCancelled&) {
    // Superseded: nothing to show.
  } catch (...) {
    work.failure = std::current_exception();
  }
  return work;
}

void PhotoDialog::ShowSketch(StitchSize size, int colours) {
  const std::vector<Colour> used = ColoursByUse(reduction_.picture);
  const std::vector<Colour> palette(used.begin(), used.begin() + std::min<std::ptrdiff_t>(colours, std::ssize(used)));
  // The exact picture at this size, when there is one, else the photo's nearest pixels.
  const Picture& source = sized_ && size == sizedAt_ && sizedPart_ == part_ ? *sized_ : *shown_;
  const bool resized = !(size == PreviewSize());
  PreviewImage->SetPicture(SketchOfReduction(source, size, palette));
  if (resized) CentrePreview();
}

StitchSize PhotoDialog::PreviewSize() const {
  return {PreviewImage->Stitches().width(), PreviewImage->Stitches().height()};
}

void PhotoDialog::WorkFinished() {
  PreviewWork work = watcher_.result();
  // Superseded, or already taken by a wait for it.
  if (work.generation != generation_ || !pending_) return;
  if (work.failure) {
    pending_ = false;
    try {
      std::rethrow_exception(work.failure);
    } catch (const std::exception& error) {
      ShowErrorBox(this, Tr(error.what()));
    }
    return;
  }
  if (work.done) ShowExact(std::move(work));
}

void PhotoDialog::ShowExact(PreviewWork work) {
  if (work.failure) std::rethrow_exception(work.failure);
  const bool resized = !(work.size == PreviewSize());
  sized_ = std::move(work.sized);
  sizedAt_ = work.size;
  sizedPart_ = work.part;
  reduction_ = std::move(work.reduction);
  pending_ = false;
  PreviewImage->SetPicture(reduction_.picture);
  if (resized) CentrePreview();
  const bool cloth = !reduction_.colours.empty() && reduction_.colours.front().thread < 0;
  const auto threads = static_cast<int>(reduction_.colours.size()) - (cloth ? 1 : 0);
  CountLabel->setText(Tr(cloth ? texts::kThreadsAndClothText : texts::kThreadsText).arg(threads));
  ErrorLabel->setText(Tr(texts::kErrorText).arg(Decimal(reduction_.meanDeltaE, 2)));
  ConfettiLabel->setText(Tr(texts::kConfettiText).arg(Decimal(100 * reduction_.confettiShare, 1)));
  CountLabel->setEnabled(true);
  ErrorLabel->setEnabled(true);
  ConfettiLabel->setEnabled(true);
}

void PhotoDialog::WaitForExact() {
  if (!pending_) return;
  // The newest change's work is the one the watcher follows; its result is taken here rather
  // than when its signal comes.
  watcher_.waitForFinished();
  PreviewWork work = watcher_.result();
  if (work.generation != generation_) return;
  ShowExact(std::move(work));
}

void PhotoDialog::CentrePreview() {
  // A preview larger than its box opens on the picture's middle, not its top-left corner.
  for (QScrollBar* bar : {viewport_->horizontalScrollBar(), viewport_->verticalScrollBar()})
    bar->setValue((bar->minimum() + bar->maximum()) / 2);
}

bool PhotoDialog::TryWaitForExact() {
  try {
    WaitForExact();
    return true;
  } catch (const std::exception& error) {
    pending_ = false;
    ShowErrorBox(this, Tr(error.what()));
    return false;
  }
}

const Reduction& PhotoDialog::Result() {
  WaitForExact();
  return reduction_;
}

void PhotoDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The scroll range is known only once the dialog is laid out for showing.
  CentrePreview();
}

void PhotoDialog::accept() {
  if (!TryWaitForExact()) return;
  QDialog::accept();
}

}  // namespace kanvik
