#include "app/photo_dialog.h"

#include <QCheckBox>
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
#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "app/fonts.h"
#include "app/message_boxes.h"
#include "app/stitch_preview.h"
#include "formats/oxs_pattern.h"
#include "formats/picture_file.h"
#include "threads/thread_range.h"

namespace kanvik {
namespace {

// Settings typed in quick succession reach the preview together.
constexpr int kSettleMilliseconds = 150;
// The preview's square viewport takes about half the screen, within these sides; larger
// previews scroll inside it.
constexpr int kSmallestPreviewBox = 320;
constexpr int kLargestPreviewBox = 720;

bool operator==(StitchSize a, StitchSize b) { return a.width == b.width && a.height == b.height; }

// The size the photo gets with one side given, the other following its proportions.
StitchSize WithWidth(const Picture& photo, int width) { return FitStitchSize(photo.width, photo.height, width, 0); }
StitchSize WithHeight(const Picture& photo, int height) { return FitStitchSize(photo.width, photo.height, 0, height); }

// The largest size in stitches with the photo's proportions: its longer side at the limit.
StitchSize LargestSize(const Picture& photo) {
  return photo.width >= photo.height ? WithWidth(photo, kMaxStitchSide) : WithHeight(photo, kMaxStitchSide);
}

QString Decimal(double value, int decimals) {
  return QLocale(QLocale::Russian, QLocale::Russia).toString(value, 'f', decimals);
}

// The hourglass while the photo is resized and reduced, as for the program's other long work.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

int PreviewBoxFor(const QScreen* screen) {
  if (screen == nullptr) return kSmallestPreviewBox;
  const QRect available = screen->availableGeometry();
  return std::clamp(std::min(available.width() / 2, available.height() * 2 / 3), kSmallestPreviewBox,
                    kLargestPreviewBox);
}

QSpinBox* MakeSpinBox(int minimum, int maximum, const QString& hint, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setRange(minimum, maximum);
  box->setToolTip(hint);
  return box;
}

}  // namespace

PhotoDialog::PhotoDialog(Picture photo, const PhotoSettings& settings, QWidget* parent)
    : QDialog(parent),
      photo_(std::move(photo)),
      proposal_(IntakeStitchSize(photo_, 0, 0)),
      largest_(LargestSize(photo_)),
      previewBox_(PreviewBoxFor(parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen())) {
  setObjectName(QStringLiteral("PhotoDialog"));
  setWindowTitle(QStringLiteral("Фотография"));
  setFont(DesignFont(11));
  setModal(true);
  MakeControls();
  LayOut();
  ApplySettings(settings);
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, &PhotoDialog::TryUpdatePreview);
  UpdatePreview();
}

PhotoDialog::~PhotoDialog() = default;

void PhotoDialog::MakeControls() {
  SizeLabel = new QLabel(QStringLiteral("Картинка %1 × %2 точек").arg(photo_.width).arg(photo_.height), this);
  WidthEdit = MakeSpinBox(1, largest_.width, QStringLiteral("Сколько крестиков в ряду"), this);
  HeightEdit = MakeSpinBox(1, largest_.height, QStringLiteral("Сколько рядов крестиков"), this);
  ColoursEdit = MakeSpinBox(1, kMaxThreadColours, QStringLiteral("Сколько цветов ниток взять"), this);
  AreaEdit = MakeSpinBox(1, kMaxMinArea,
                         QStringLiteral("Перекрасить в соседний цвет участки меньше стольких крестиков"), this);
  AreaEdit->setSpecialValueText(QStringLiteral("любой"));
  DitherCheck = new QCheckBox(QStringLiteral("Смешивать цвета"), this);
  DitherCheck->setToolTip(QStringLiteral("Передать плавные переходы крестиками соседних цветов"));
  PreviewImage = new StitchPreview(this);
  PreviewImage->setToolTip(QStringLiteral("Так будет выглядеть вышивка"));
  ErrorLabel = new QLabel(this);
  ErrorLabel->setToolTip(QStringLiteral("Насколько в среднем цвета ниток отличаются от цветов картинки"));
  ConfettiLabel = new QLabel(this);
  ConfettiLabel->setToolTip(QStringLiteral("Доля крестиков без соседа того же цвета"));
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));

  connect(WidthEdit, &QSpinBox::valueChanged, this, &PhotoDialog::WidthChanged);
  connect(HeightEdit, &QSpinBox::valueChanged, this, &PhotoDialog::HeightChanged);
  connect(ColoursEdit, &QSpinBox::valueChanged, this, &PhotoDialog::SettingsChanged);
  connect(AreaEdit, &QSpinBox::valueChanged, this, &PhotoDialog::SettingsChanged);
  connect(DitherCheck, &QCheckBox::toggled, this, &PhotoDialog::SettingsChanged);
  connect(Buttons, &QDialogButtonBox::accepted, this, &PhotoDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &PhotoDialog::reject);
}

void PhotoDialog::LayOut() {
  auto* form = new QFormLayout;
  form->addRow(SizeLabel);
  form->addRow(QStringLiteral("Ширина, крестиков:"), WidthEdit);
  form->addRow(QStringLiteral("Высота, крестиков:"), HeightEdit);
  form->addRow(QStringLiteral("Цветов ниток:"), ColoursEdit);
  form->addRow(QStringLiteral("Наименьший участок, крестиков:"), AreaEdit);
  form->addRow(DitherCheck);
  form->addRow(ErrorLabel);
  form->addRow(ConfettiLabel);

  auto* settingsColumn = new QVBoxLayout;
  settingsColumn->addLayout(form);
  settingsColumn->addStretch();

  viewport_ = new QScrollArea(this);
  viewport_->setWidget(PreviewImage);
  viewport_->setAlignment(Qt::AlignCenter);
  const int side = previewBox_ + 2 * viewport_->frameWidth();
  viewport_->setFixedSize(side, side);

  auto* columns = new QHBoxLayout;
  columns->addLayout(settingsColumn);
  columns->addWidget(viewport_);

  auto* whole = new QVBoxLayout(this);
  whole->addLayout(columns);
  whole->addWidget(Buttons);
}

void PhotoDialog::ApplySettings(const PhotoSettings& settings) {
  const QSignalBlocker width(WidthEdit);
  const QSignalBlocker height(HeightEdit);
  StitchSize size = proposal_;
  if (settings.longSide > 0) {
    size = photo_.width >= photo_.height ? WithWidth(photo_, std::min(settings.longSide, largest_.width))
                                         : WithHeight(photo_, std::min(settings.longSide, largest_.height));
  }
  WidthEdit->setValue(size.width);
  HeightEdit->setValue(size.height);
  ColoursEdit->setValue(settings.colours);
  AreaEdit->setValue(settings.minArea);
  DitherCheck->setChecked(settings.dither);
}

PhotoSettings PhotoDialog::Settings() const {
  const StitchSize size = ChosenSize();
  return {size == proposal_ ? 0 : std::max(size.width, size.height), ColoursEdit->value(), AreaEdit->value(),
          DitherCheck->isChecked()};
}

StitchSize PhotoDialog::ChosenSize() const { return {WidthEdit->value(), HeightEdit->value()}; }

IntakeSettings PhotoDialog::ChosenIntake() const {
  IntakeSettings intake;
  intake.width = WidthEdit->value();
  intake.height = HeightEdit->value();
  intake.colours = ColoursEdit->value();
  intake.minArea = AreaEdit->value();
  intake.dither = DitherCheck->isChecked();
  return intake;
}

Pattern PhotoDialog::ResultPattern() {
  const Reduction& reduction = Result();
  return PatternOfReduction(reduction, sized_, ChosenIntake(), DmcRange());
}

void PhotoDialog::WidthChanged(int width) {
  const QSignalBlocker blocker(HeightEdit);
  HeightEdit->setValue(WithWidth(photo_, width).height);
  SettingsChanged();
}

void PhotoDialog::HeightChanged(int height) {
  const QSignalBlocker blocker(WidthEdit);
  WidthEdit->setValue(WithHeight(photo_, height).width);
  SettingsChanged();
}

void PhotoDialog::SettingsChanged() {
  pending_ = true;
  settle_.start();
}

void PhotoDialog::UpdatePreview() {
  settle_.stop();
  const WaitCursor hourglass;
  const StitchSize size = ChosenSize();
  const bool resized = !(size == sizedAt_);
  if (resized) {
    sized_ = SizedToStitches(photo_, size);
    sizedAt_ = size;
  }
  reduction_ = ReduceForIntake(sized_, ChosenIntake());
  pending_ = false;
  PreviewImage->SetPicture(reduction_.picture, PreviewScale(std::max(size.width, size.height), previewBox_));
  if (resized) CentrePreview();
  ErrorLabel->setText(QStringLiteral("Средняя ошибка цвета (CIEDE2000): %1").arg(Decimal(reduction_.meanDeltaE, 2)));
  ConfettiLabel->setText(QStringLiteral("Одиночных крестиков: %1 %").arg(Decimal(100 * reduction_.confettiShare, 1)));
}

void PhotoDialog::CentrePreview() {
  // A preview larger than its box opens on the picture's middle, not its top-left corner.
  for (QScrollBar* bar : {viewport_->horizontalScrollBar(), viewport_->verticalScrollBar()})
    bar->setValue((bar->minimum() + bar->maximum()) / 2);
}

bool PhotoDialog::TryUpdatePreview() {
  try {
    UpdatePreview();
    return true;
  } catch (const std::exception& error) {
    ShowErrorBox(this, QString::fromUtf8(error.what()));
    return false;
  }
}

const Reduction& PhotoDialog::Result() {
  if (pending_) UpdatePreview();
  return reduction_;
}

void PhotoDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The scroll range is known only once the dialog is laid out for showing.
  CentrePreview();
}

void PhotoDialog::accept() {
  if (pending_ && !TryUpdatePreview()) return;
  QDialog::accept();
}

std::optional<OpenedPicture> ReadPictureToOpen(const std::string& fileName, PhotoSettings& settings,
                                               QWidget* parent) {
  const std::string title = std::filesystem::path(fileName).filename().string();
  if (IsOxsFileName(fileName)) {
    Intake intake = TakeIn(fileName, {});
    return OpenedPicture{std::move(intake.pattern), std::move(intake.picture), intake.symbols,
                         std::move(intake.dropped)};
  }
  if (!IsPhotoKind(KindForName(fileName))) {
    Picture picture = ReadForIntake(fileName, false);
    Pattern pattern = PatternOfPicture(picture, DmcRange());
    pattern.title = title;
    return OpenedPicture{std::move(pattern), std::move(picture)};
  }
  // Decoded once, as the tool decodes it: every size then averages the same pixels in linear
  // light, so the dialog's result is the tool's.
  Picture photo = ReadForIntake(fileName, true);
  if (photo.Empty()) return OpenedPicture{PatternOfPicture(photo, DmcRange()), photo};
  PhotoDialog dialog(std::move(photo), settings, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  settings = dialog.Settings();
  Pattern pattern = dialog.ResultPattern();
  pattern.title = title;
  return OpenedPicture{std::move(pattern), dialog.Result().picture, Engine::SymbolSource::FromPattern};
}

}  // namespace kanvik
