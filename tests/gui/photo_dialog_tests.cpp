// The photo dialog: its settings, the linked size, the preview following them, and the open
// flow through it (OK opens the reduced picture, Cancel changes nothing, settings remembered).
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>

#include "app/message_boxes.h"
#include "app/photo_dialog.h"
#include "app/picture_dialog.h"
#include "app/scheme_view.h"
#include "app/source_view.h"
#include "app/stitch_preview.h"
#include "app/table_view.h"
#include "form_fixture.h"
#include "formats/scheme_files.h"
#include "support/bmp_builder.h"
#include "support/jpeg_writer.h"
#include "support/scratch_folder.h"
#include "raster/colour.h"
#include "raster/over_limit.h"
#include "scheme/picture_model.h"

namespace kanvik::test {
namespace {

const QString kFlower = QStringLiteral(KANVIK_SAMPLES_DIR "/flower.bmp");

// A smooth picture of thousands of colours, as photos are.
Colour Gradient(int x, int y) {
  return MakeColour(static_cast<std::uint8_t>(x * 255 / 299), static_cast<std::uint8_t>(y * 255 / 199),
                    static_cast<std::uint8_t>((x + y) % 256));
}
Colour TallGradient(int x, int y) { return Gradient(y, x); }

template <typename Pixels>
std::size_t DistinctColours(const Pixels& pixels) {
  return std::set<typename Pixels::value_type>(pixels.begin(), pixels.end()).size();
}

std::size_t DistinctColours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return colours.size();
}

// Waits for the preview to take the last change of the settings.
testing::AssertionResult PreviewSettles(const PhotoDialog& dialog) {
  if (QTest::qWaitFor([&dialog] { return !dialog.PreviewPending(); }, kGenerousWaitMs)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the preview never followed the settings";
}

// Selects the spin box's text and types the value, key by key, as a user would.
void TypeInto(QSpinBox* box, int value) {
  box->selectAll();
  QTest::keyClicks(box, QString::number(value));
}

class PhotoDialogTest : public testing::Test {
 protected:
  PhotoDialogTest() : dialog_(IntakePicture(MakePicture(300, 200, Gradient)), PhotoSettings{}) {
    dialog_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog_, kGenerousWaitMs));
  }
  PhotoDialog dialog_;
};

TEST_F(PhotoDialogTest, StartsFittedInto150By150WithTheToolsDefaultsNoLoneStitchAndNoDithering) {
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Фотография"));
  EXPECT_TRUE(dialog_.isModal());
  EXPECT_EQ(dialog_.WidthEdit->value(), 150);
  EXPECT_EQ(dialog_.HeightEdit->value(), 100);
  EXPECT_EQ(dialog_.WidthEdit->maximum(), 500);
  EXPECT_EQ(dialog_.HeightEdit->maximum(), FitStitchSize(300, 200, 500, 0).height);
  EXPECT_EQ(dialog_.ColoursEdit->value(), 24);
  EXPECT_EQ(dialog_.ColoursEdit->minimum(), 1);
  EXPECT_EQ(dialog_.ColoursEdit->maximum(), 32);
  EXPECT_EQ(dialog_.ColoursEdit->value(), kDefaultColours);
  EXPECT_EQ(dialog_.AreaEdit->value(), kDefaultMinArea);
  EXPECT_FALSE(dialog_.DitherCheck->isChecked());
  EXPECT_FALSE(dialog_.MarginsCheck->isChecked());
  EXPECT_EQ(dialog_.MarginsCheck->text(), QStringLiteral("Оставить поля"));
  // The first preview is there as soon as the dialog shows.
  EXPECT_FALSE(dialog_.PreviewPending());
  EXPECT_EQ(dialog_.PreviewImage->Stitches().size(), QSize(150, 100));
  EXPECT_FALSE(dialog_.ErrorLabel->text().isEmpty());
  EXPECT_FALSE(dialog_.ConfettiLabel->text().isEmpty());
}

TEST_F(PhotoDialogTest, WidthAndHeightFollowEachOtherByThePicturesProportions) {
  TypeInto(dialog_.WidthEdit, 150);
  EXPECT_EQ(dialog_.HeightEdit->value(), 100);
  TypeInto(dialog_.HeightEdit, 50);
  EXPECT_EQ(dialog_.WidthEdit->value(), 75);
  // At most 500 stitches: the longer side stops there and the shorter one with it.
  TypeInto(dialog_.WidthEdit, 500);
  EXPECT_EQ(dialog_.WidthEdit->maximum(), 500);
  EXPECT_EQ(dialog_.HeightEdit->value(), FitStitchSize(300, 200, 500, 0).height);
}

TEST_F(PhotoDialogTest, ThePreviewFollowsTheSizeAndTheColoursEnlargedStitchBySquare) {
  TypeInto(dialog_.WidthEdit, 60);
  // The reduction runs off the window's thread: the change returns before it is done.
  EXPECT_TRUE(dialog_.PreviewPending());
  ASSERT_TRUE(PreviewSettles(dialog_));
  // The work shows no hourglass: the window goes on taking input.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  const QImage stitches = dialog_.PreviewImage->Stitches();
  EXPECT_EQ(stitches.size(), QSize(60, 40));
  // Each stitch is a flat square of its colour on the screen.
  dialog_.ZoomBox->setCurrentIndex(dialog_.ZoomBox->findData(4));
  EXPECT_EQ(dialog_.PreviewImage->Scale(), 4);
  EXPECT_EQ(dialog_.PreviewImage->size(), stitches.size() * 4);
  const QImage shown = dialog_.PreviewImage->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int scale = 4;
  for (const QPoint stitch : {QPoint(0, 0), QPoint(59, 39), QPoint(31, 17)})
    for (const QPoint inside : {QPoint(0, 0), QPoint(scale - 1, scale - 1)})
      EXPECT_EQ(shown.pixel(stitch * scale + inside), stitches.pixel(stitch)) << stitch.x() << "," << stitch.y();

  for (const int colours : {24, 5, 1}) {
    SCOPED_TRACE(colours);
    const QString errorBefore = dialog_.ErrorLabel->text();
    dialog_.ColoursEdit->setValue(colours);
    ASSERT_TRUE(PreviewSettles(dialog_));
    EXPECT_LE(DistinctColours(dialog_.PreviewImage->Stitches()), static_cast<std::size_t>(colours));
    EXPECT_EQ(dialog_.Result().picture.width, 60);
    EXPECT_EQ(dialog_.PreviewImage->Stitches(), ToQImage(dialog_.Result().picture));
    if (colours != 24) {
      EXPECT_NE(dialog_.ErrorLabel->text(), errorBefore);
    }
  }
}

// The preview's visible area, and whether the shown picture lies wholly inside it.
bool PreviewFitsWhole(const PhotoDialog& dialog) {
  const QWidget* area = dialog.PreviewImage->parentWidget();
  return area->rect().contains(dialog.PreviewImage->geometry());
}

TEST_F(PhotoDialogTest, ThePreviewShowsTheWholePictureAtAnySizeAndAsTheDialogIsResized) {
  EXPECT_EQ(dialog_.ZoomBox->currentData().toInt(), StitchPreview::kFit);
  EXPECT_EQ(dialog_.ZoomBox->currentText(), QStringLiteral("вся вышивка"));
  for (const int width : {500, 300, 7}) {
    SCOPED_TRACE(width);
    TypeInto(dialog_.WidthEdit, width);
    ASSERT_TRUE(PreviewSettles(dialog_));
    EXPECT_TRUE(PreviewFitsWhole(dialog_));
    // It fills the area along one side, less a stitch's fraction.
    const QSize area = dialog_.PreviewImage->parentWidget()->size();
    const QSize shown = dialog_.PreviewImage->size();
    EXPECT_TRUE(area.width() - shown.width() <= width || area.height() - shown.height() <= width);
  }
  const std::initializer_list<const QWidget*> controls = {dialog_.WidthEdit, dialog_.AreaEdit, dialog_.ZoomBox,
                                                           dialog_.Buttons};
  const auto inside = [this](const QWidget* control) { return dialog_.rect().contains(control->geometry()); };
  for (const QSize size : {QSize(1200, 900), QSize(300, 200), dialog_.size()}) {
    dialog_.resize(size);
    // The layout follows the new size once its posted request has been handled.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return PreviewFitsWhole(dialog_) && std::all_of(controls.begin(), controls.end(), inside); },
        kGenerousWaitMs))
        << size.width();
    // Nothing of the settings is cut off or overlaps the preview.
    for (const QWidget* control : controls) EXPECT_TRUE(inside(control)) << control->metaObject()->className();
  }
  EXPECT_GE(dialog_.PreviewImage->parentWidget()->width(), 150);
}

TEST_F(PhotoDialogTest, AZoomShowsStitchesAsLargerSquaresAroundThePicturesMiddle) {
  TypeInto(dialog_.WidthEdit, 400);
  ASSERT_TRUE(PreviewSettles(dialog_));
  const double fitted = dialog_.PreviewImage->Scale();
  EXPECT_LT(fitted, 2);
  dialog_.ZoomBox->setCurrentIndex(dialog_.ZoomBox->findData(16));
  EXPECT_EQ(dialog_.ZoomBox->currentText(), QStringLiteral("16 точек на крестик"));
  EXPECT_EQ(dialog_.PreviewImage->Scale(), 16);
  EXPECT_EQ(dialog_.PreviewImage->size(), QSize(400, dialog_.HeightEdit->value()) * 16);
  // The picture's middle is in view.
  const QWidget* area = dialog_.PreviewImage->parentWidget();
  const QPoint middle = dialog_.PreviewImage->mapTo(area, dialog_.PreviewImage->rect().center());
  EXPECT_LT((middle - area->rect().center()).manhattanLength(), 16 * 2);
  dialog_.ZoomBox->setCurrentIndex(0);
  EXPECT_EQ(dialog_.PreviewImage->Scale(), fitted);
  EXPECT_TRUE(PreviewFitsWhole(dialog_));
}

TEST_F(PhotoDialogTest, TheSmallestAreaOfOneReadsAnyWhetherTypedOrReachedWithTheArrows) {
  auto* text = dialog_.AreaEdit->findChild<QLineEdit*>();
  ASSERT_NE(text, nullptr);
  dialog_.AreaEdit->setValue(1);
  EXPECT_EQ(text->text(), QStringLiteral("любой"));
  dialog_.AreaEdit->setValue(3);
  EXPECT_EQ(text->text(), QStringLiteral("3"));
  dialog_.AreaEdit->stepDown();
  dialog_.AreaEdit->stepDown();
  EXPECT_EQ(text->text(), QStringLiteral("любой"));
  dialog_.AreaEdit->setValue(4);
  dialog_.AreaEdit->setFocus();
  TypeInto(dialog_.AreaEdit, 1);
  // While typing the digit stays, so that 1 can become 10.
  EXPECT_EQ(text->text(), QStringLiteral("1"));
  QTest::keyClick(dialog_.AreaEdit, Qt::Key_Tab);
  EXPECT_EQ(dialog_.AreaEdit->value(), 1);
  EXPECT_EQ(text->text(), QStringLiteral("любой"));
  TypeInto(dialog_.AreaEdit, 1);
  QTest::keyClick(dialog_.AreaEdit, Qt::Key_Return);
  EXPECT_EQ(text->text(), QStringLiteral("любой"));
}

TEST_F(PhotoDialogTest, TheCleanUpAndDitheringReachTheReduction) {
  dialog_.ColoursEdit->setValue(8);
  ASSERT_TRUE(PreviewSettles(dialog_));
  const Picture plain = dialog_.Result().picture;
  dialog_.AreaEdit->setValue(5);
  ASSERT_TRUE(PreviewSettles(dialog_));
  IntakeSettings asked;
  asked.colours = 8;
  asked.minArea = 5;
  EXPECT_EQ(dialog_.Result().picture.pixels,
            ReduceForIntake(SizedToStitches(MakePicture(300, 200, Gradient), {150, 100}), asked).picture.pixels);
  dialog_.DitherCheck->setChecked(true);
  ASSERT_TRUE(PreviewSettles(dialog_));
  EXPECT_EQ(dialog_.Settings(), (PhotoSettings{0, 8, 5, true, kWhite, {}, {}, false, {}, {}}));
  EXPECT_NE(dialog_.Result().picture.pixels, plain.pixels);
}

// The exact reduction the tool makes for these settings of the 300 x 200 gradient.
Reduction ToolsReduction(StitchSize size, int colours, int minArea = kDefaultMinArea, bool dither = false) {
  IntakeSettings asked;
  asked.colours = colours;
  asked.minArea = minArea;
  asked.dither = dither;
  return ReduceForIntake(SizedToStitches(MakePicture(300, 200, Gradient), size), asked);
}

TEST_F(PhotoDialogTest, AChangeShowsASketchAtOnceInThreadColoursAndThenTheExactResult) {
  const std::set<QRgb> before = [this] {
    std::set<QRgb> colours;
    const QImage& shown = dialog_.PreviewImage->Stitches();
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) colours.insert(shown.pixel(x, y));
    return colours;
  }();
  dialog_.WidthEdit->setValue(90);
  // Before any event is handled: the new size, in colours of the last exact result.
  ASSERT_TRUE(dialog_.PreviewPending());
  const QImage sketch = dialog_.PreviewImage->Stitches();
  EXPECT_EQ(sketch.size(), QSize(90, 60));
  for (int y = 0; y < sketch.height(); ++y)
    for (int x = 0; x < sketch.width(); ++x) ASSERT_TRUE(before.count(sketch.pixel(x, y)) == 1) << x << "," << y;
  dialog_.ColoursEdit->setValue(4);
  EXPECT_LE(DistinctColours(dialog_.PreviewImage->Stitches()), 4u);
  // The figures shown are still the last exact result's, and say so by being greyed.
  EXPECT_FALSE(dialog_.ErrorLabel->isEnabled());

  ASSERT_TRUE(PreviewSettles(dialog_));
  EXPECT_TRUE(dialog_.ErrorLabel->isEnabled());
  EXPECT_TRUE(dialog_.ConfettiLabel->isEnabled());
  EXPECT_EQ(dialog_.PreviewImage->Stitches(), ToQImage(ToolsReduction({90, 60}, 4).picture));
}

TEST_F(PhotoDialogTest, ANewerChangeSupersedesTheWorkOfOlderOnesAndOkHandsOnTheExactResult) {
  // Quick changes, as from holding an arrow: only the last one's result may stay.
  for (int width = 120; width <= 140; width += 4) dialog_.WidthEdit->setValue(width);
  for (int colours = 20; colours >= 10; colours -= 5) dialog_.ColoursEdit->setValue(colours);
  dialog_.DitherCheck->setChecked(true);
  // OK at once, before any work has come back: what it hands on is the exact result.
  QTest::mouseClick(dialog_.Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog_.PreviewPending());
  const Reduction tool = ToolsReduction({140, 93}, 10, kDefaultMinArea, true);
  EXPECT_EQ(dialog_.Result().picture.pixels, tool.picture.pixels);
  EXPECT_EQ(dialog_.Result().meanDeltaE, tool.meanDeltaE);
  // Older work coming back later changes nothing.
  QTest::qWait(200);
  EXPECT_EQ(dialog_.PreviewImage->Stitches(), ToQImage(tool.picture));
  EXPECT_EQ(dialog_.ChosenSize().height, 93);
}

TEST_F(PhotoDialogTest, TheStagesKeptAcrossChangesGiveWhatAFreshReductionGives) {
  // Colours, then the clean-up, then another cloth, then the colours again: each exact result
  // is the one a reduction from scratch gives for the settings.
  const auto expectFresh = [this] {
    ASSERT_TRUE(PreviewSettles(dialog_));
    EXPECT_EQ(dialog_.Result().picture.pixels,
              ReduceForIntake(SizedToStitches(MakePicture(300, 200, Gradient), dialog_.ChosenSize()),
                              dialog_.ChosenIntake())
                  .picture.pixels);
  };
  dialog_.ColoursEdit->setValue(12);
  expectFresh();
  dialog_.AreaEdit->setValue(3);
  expectFresh();
  const int black = dialog_.ClothBox->findText(QStringLiteral("чёрная"));
  ASSERT_GE(black, 0);
  dialog_.ClothBox->setCurrentIndex(black);
  emit dialog_.ClothBox->activated(black);
  expectFresh();
  dialog_.ColoursEdit->setValue(6);
  expectFresh();
}

// A drawing off-centre on a white ground: bands 80 x 70 from (30, 20) of 200 x 120.
Colour OnWhiteGround(int x, int y) {
  if (x < 30 || x >= 110 || y < 20 || y >= 90) return kWhite;
  return MakeColour(static_cast<std::uint8_t>(40 + (x - 30) * 2), 60, static_cast<std::uint8_t>(y * 2));
}

std::pair<int, int> Sides(StitchSize size) { return {size.width, size.height}; }

// What the tool makes of the same picture with these settings: the same part, size and reduction.
Reduction ToolsReductionOf(const Picture& picture, StitchSize size, const IntakeSettings& settings) {
  IntakePicture read(picture);
  const Rect part = IntakePart(read, settings);
  return ReduceForIntake(SizedToStitches(*read.For(size, part), size), settings);
}

TEST(PhotoDialogMargins, TheSizeIsTheDrawingsUnlessTheMarginsAreKept) {
  const Picture ground = MakePicture(200, 120, OnWhiteGround);
  PhotoDialog dialog(IntakePicture(ground), PhotoSettings{});
  // Cut to the drawing, which is smaller than 150 x 150: one stitch a pixel.
  EXPECT_EQ(dialog.ChosenPart(), (Rect{30, 20, 80, 70}));
  EXPECT_EQ(Sides(dialog.ChosenSize()), std::make_pair(80, 70));
  EXPECT_EQ(dialog.SizeLabel->text(), QStringLiteral("Картинка 200 × 120 точек, без полей 80 × 70"));
  EXPECT_EQ(dialog.HeightEdit->maximum(), FitStitchSize(80, 70, 500, 0).height);
  IntakeSettings tool;
  tool.colours = kDefaultColours;
  EXPECT_EQ(dialog.Result().picture.pixels, ToolsReductionOf(ground, {80, 70}, tool).picture.pixels);

  // Kept: the whole picture, fitted into 150 x 150, as the tool's --keep-margins.
  dialog.MarginsCheck->click();
  EXPECT_EQ(dialog.ChosenPart(), (Rect{0, 0, 200, 120}));
  EXPECT_EQ(Sides(dialog.ChosenSize()), std::make_pair(150, 90));
  EXPECT_EQ(dialog.SizeLabel->text(), QStringLiteral("Картинка 200 × 120 точек"));
  EXPECT_TRUE(dialog.Settings().keepMargins);
  tool.keepMargins = true;
  EXPECT_EQ(dialog.Result().picture.pixels, ToolsReductionOf(ground, {150, 90}, tool).picture.pixels);

  // A size chosen by hand keeps its longer side when the proportions change.
  dialog.WidthEdit->setValue(100);
  EXPECT_EQ(dialog.HeightEdit->value(), 60);
  dialog.MarginsCheck->click();
  EXPECT_EQ(Sides(dialog.ChosenSize()), std::make_pair(100, 88));
  tool.keepMargins = false;
  EXPECT_EQ(dialog.Result().picture.pixels, ToolsReductionOf(ground, {100, 88}, tool).picture.pixels);

  // With no cloth there are no margins to cut.
  const int none = dialog.ClothBox->findText(QStringLiteral("нет"));
  ASSERT_GE(none, 0);
  dialog.ClothBox->setCurrentIndex(none);
  emit dialog.ClothBox->activated(none);
  EXPECT_EQ(dialog.ChosenPart(), (Rect{0, 0, 200, 120}));
  EXPECT_EQ(Sides(dialog.ChosenSize()), std::make_pair(100, 60));
}

TEST(PhotoDialogMargins, TransparentMarginsAreTheWhiteClothsToo) {
  // Transparent black around a red block, as drawings are often saved: the reader lays it on white.
  QImage drawing(40, 30, QImage::Format_ARGB32);
  drawing.fill(QColor(0, 0, 0, 0));
  for (int y = 4; y < 20; ++y)
    for (int x = 10; x < 35; ++x) drawing.setPixelColor(x, y, QColor(200, 30, 40));
  const std::filesystem::path folder = MakeScratchFolder("photo-margins");
  const QString file = QString::fromStdString((folder / "drawing.png").string());
  ASSERT_TRUE(drawing.save(file, "PNG"));
  IntakePicture picture = IntakePicture::Read(file.toStdString(), true);
  EXPECT_EQ(picture.PartWithoutMargins(kWhite), (Rect{10, 4, 25, 16}));
  EXPECT_EQ(picture.PartWithoutMargins(MakeColour(0xF3, 0xEC, 0xD8)), (Rect{0, 0, 40, 30})) << "white is not cream";
  std::filesystem::remove_all(folder);
}

TEST(PhotoDialogTitle, TheTitleAuthorAndCopyrightGoIntoThePattern) {
  PhotoSettings settings;
  settings.author = QStringLiteral("Анна Петрова");
  PhotoDialog dialog(IntakePicture(MakePicture(30, 20, Gradient)), settings, nullptr, QStringLiteral("cat.jpg"));
  EXPECT_EQ(dialog.TitleEdit->text(), QStringLiteral("cat.jpg"));
  EXPECT_EQ(dialog.AuthorEdit->text(), QStringLiteral("Анна Петрова"));
  EXPECT_TRUE(dialog.CopyrightEdit->text().isEmpty());
  dialog.TitleEdit->setText(QStringLiteral("Кот на окне"));
  dialog.CopyrightEdit->setText(QStringLiteral("© 2027 Анна Петрова"));
  const Pattern pattern = dialog.ResultPattern();
  EXPECT_EQ(pattern.title, "Кот на окне");
  EXPECT_EQ(pattern.author, "Анна Петрова");
  EXPECT_EQ(pattern.copyright, "© 2027 Анна Петрова");
  // The author and copyright stay for the next photo; the title is each file's own.
  EXPECT_EQ(dialog.Settings().author, QStringLiteral("Анна Петрова"));
  EXPECT_EQ(dialog.Settings().copyright, QStringLiteral("© 2027 Анна Петрова"));
}

// A JPEG is decoded at the scale each size needs, as the tool decodes it: 150 stitches take a
// 2000 x 1500 photo at 1/4, 400 stitches need it again at 1/2, and back at 150 the first scale
// serves. Each exact result is the tool's for the same settings.
TEST(PhotoDialogJpeg, EachSizeDecodesTheScaleTheToolDecodesAndGivesTheToolsResult) {
  const std::filesystem::path folder = MakeScratchFolder("photo-jpeg");
  const std::string file = (folder / "photo.jpg").string();
  // Fine detail, so that the scales average to different stitches.
  const Picture photo = MakePicture(2000, 1500, [](int x, int y) {
    return MakeColour(static_cast<std::uint8_t>(x * x / 7 + y), static_cast<std::uint8_t>(x ^ y),
                      static_cast<std::uint8_t>(3 * y + x / 5));
  });
  WriteBytes(file, EncodeJpeg(photo, {JpegForm::Baseline, 90, true}));

  IntakePicture read = IntakePicture::Read(file, true);
  EXPECT_EQ(read.Width(), 2000);
  EXPECT_EQ(read.Height(), 1500);
  EXPECT_EQ(read.For({150, 113})->width, 500);
  EXPECT_EQ(read.For({400, 300})->width, 1000);
  EXPECT_NE(SizedToStitches(*read.For({150, 113}), {400, 300}).pixels,
            SizedToStitches(*read.For({400, 300}), {400, 300}).pixels)
      << "the scales must differ for the test to tell them apart";

  PhotoDialog dialog(IntakePicture::Read(file, true), PhotoSettings{});
  for (const int width : {150, 400, 150}) {
    SCOPED_TRACE(width);
    dialog.WidthEdit->setValue(width);
    ASSERT_TRUE(PreviewSettles(dialog));
    EXPECT_EQ(dialog.Result().picture.pixels, TakeIn(file, dialog.ChosenIntake()).picture.pixels);
  }
  std::filesystem::remove_all(folder);
}

TEST(PhotoDialogSettings, TheSizeIsRememberedAsTheLongerSideOnlyWhenTheUserChangedIt) {
  PhotoDialog first(IntakePicture(MakePicture(300, 200, Gradient)), PhotoSettings{});
  EXPECT_EQ(first.Settings().longSide, 0);
  first.WidthEdit->setValue(120);
  EXPECT_EQ(first.Settings().longSide, 120);
  // A portrait picture then gets 120 stitches along its height.
  PhotoDialog tall(IntakePicture(MakePicture(200, 300, TallGradient)), first.Settings());
  EXPECT_EQ(tall.HeightEdit->value(), 120);
  EXPECT_EQ(tall.WidthEdit->value(), 80);
}

// Answers the photo dialog: `choose` sets what a user would, then OK or Cancel is pressed.
Answer InPhotoDialog(const std::function<void(PhotoDialog&)>& choose, QDialogButtonBox::StandardButton press) {
  return [choose, press](QWidget* modal) {
    auto* dialog = qobject_cast<PhotoDialog*>(modal);
    if (dialog == nullptr) return;
    choose(*dialog);
    QTest::mouseClick(dialog->Buttons->button(press), Qt::LeftButton);
  };
}

class PhotoOpenTest : public FormTest {
 protected:
  QString WritePng(const QString& name, const Picture& picture) {
    QString fileName = Path(name);
    EXPECT_TRUE(ToQImage(picture).save(fileName, "PNG"));
    return fileName;
  }
  void OpenPhoto(const QString& fileName, const std::function<void(PhotoDialog&)>& choose,
                 QDialogButtonBox::StandardButton press = QDialogButtonBox::Ok) {
    ClickAndAnswer(Form().OpenButton, {ChooseFile(fileName), InPhotoDialog(choose, press)});
  }
};

TEST_F(PhotoOpenTest, TheOpenDialogListsThePhotoTypesAfterTheDesignedOnesAndInTheFirst) {
  ClickAndAnswer(Form().OpenButton, {CancelDialog()});
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_EQ(Seen().front().filters,
            QStringList({QStringLiteral("All (*.bmp *.ico *.emf *.wmf *.png *.jpg *.jpeg *.gif *.webp *.oxs)"),
                         QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("Icons (*.ico)"),
                         QStringLiteral("Enhanced Metafiles (*.emf)"), QStringLiteral("Metafiles (*.wmf)"),
                         QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)"),
                         QStringLiteral("GIF (*.gif)"), QStringLiteral("WebP (*.webp)"),
                         QStringLiteral("Схемы OXS (*.oxs)")}));
  EXPECT_EQ(Seen().front().selectedFilter, Seen().front().filters.front());
  // Saving writes BMP files only, and the save dialog offers just that.
  EXPECT_EQ(Form().SavePictureDialog1->nameFilters(), SavePictureFilters());
}

TEST_F(PhotoOpenTest, OkAtTheDefaultsOpensWhatTheToolMakesWithoutOptions) {
  // On a white ground, so that the margins are cut in both.
  const QString photo = WritePng(QStringLiteral("ground.png"), MakePicture(200, 120, OnWhiteGround));
  OpenPhoto(photo, [](PhotoDialog&) {});
  ASSERT_TRUE(TheEngine().PictureOpened());
  const Intake tool = TakeIn(QFile::encodeName(photo).toStdString(), IntakeSettings{});
  Engine engine;
  engine.Open(tool.pattern, tool.picture, tool.symbols);
  EXPECT_EQ(TheEngine().Model().lastColumn, 79);
  EXPECT_EQ(SchemeFile(TheEngine().SchemeImage()), SchemeFile(engine.SchemeImage()));
  EXPECT_EQ(TableFile(TheEngine().TableImage()), TableFile(engine.TableImage()));
  EXPECT_EQ(TheEngine().GetPattern().title, "ground.png");
}

TEST_F(PhotoOpenTest, OkOpensTheReducedPictureAtTheChosenSizeThroughTheUsualFlow) {
  const QString photo = WritePng(QStringLiteral("photo.png"), MakePicture(300, 200, Gradient));
  Picture chosen;
  OpenPhoto(photo, [&chosen](PhotoDialog& dialog) {
    dialog.WidthEdit->setValue(60);
    dialog.ColoursEdit->setValue(8);
    chosen = dialog.Result().picture;
  });
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_EQ(Seen().back().title, QStringLiteral("Фотография"));
  ASSERT_TRUE(TheEngine().PictureOpened());
  EXPECT_EQ(TheEngine().Model().lastColumn, 59);
  EXPECT_EQ(TheEngine().Model().lastRow, 39);
  EXPECT_LE(DistinctColours(TheEngine().SourcePicture().pixels), 8u);
  EXPECT_EQ(TheEngine().SourcePicture().pixels, chosen.pixels);
  // The source view shows the picture as opened; scheme, table and buttons as after a BMP.
  EXPECT_EQ(Form().SRCimage->Image(), ToQImage(chosen));
  EXPECT_EQ(Form().DSTimage->size(), QSize(660, 440));
  EXPECT_TRUE(GrabMono(Form().DSTimage) == TheEngine().SchemeImage());
  EXPECT_TRUE(Form().PreoButton->isEnabled());
  EXPECT_TRUE(Form().SaveButton->isEnabled());
  EXPECT_EQ(Form().TABimage->Image().size(), QSize(420, 129));
}

TEST_F(PhotoOpenTest, CancelChangesNothingBeforeAndAfterAPicture) {
  const QString photo = WritePng(QStringLiteral("photo.png"), MakePicture(300, 200, Gradient));
  const auto changeEverything = [](PhotoDialog& dialog) {
    dialog.WidthEdit->setValue(40);
    dialog.ColoursEdit->setValue(3);
    dialog.AreaEdit->setValue(4);
    dialog.DitherCheck->setChecked(true);
  };
  const Shown empty = WhatIsShown();
  OpenPhoto(photo, changeEverything, QDialogButtonBox::Cancel);
  EXPECT_FALSE(TheEngine().PictureOpened());
  EXPECT_TRUE(WhatIsShown() == empty);

  OpenThroughDialog(kFlower);
  const Shown flower = WhatIsShown();
  OpenPhoto(photo, changeEverything, QDialogButtonBox::Cancel);
  EXPECT_TRUE(WhatIsShown() == flower);

  // Nor did the cancelled settings stay for the next photo.
  PhotoSettings offered;
  OpenPhoto(
      photo, [&offered](const PhotoDialog& dialog) { offered = dialog.Settings(); }, QDialogButtonBox::Cancel);
  EXPECT_EQ(offered, PhotoSettings{});
  EXPECT_EQ(Seen().back().title, QStringLiteral("Фотография"));
}

TEST_F(PhotoOpenTest, AcceptedSettingsAreOfferedAgainOnTheNextPhoto) {
  OpenPhoto(WritePng(QStringLiteral("wide.png"), MakePicture(300, 200, Gradient)), [](PhotoDialog& dialog) {
    dialog.WidthEdit->setValue(90);
    dialog.ColoursEdit->setValue(12);
    dialog.AreaEdit->setValue(3);
    dialog.DitherCheck->setChecked(true);
  });
  StitchSize offeredSize{};
  PhotoSettings offered;
  OpenPhoto(WritePng(QStringLiteral("tall.png"), MakePicture(200, 300, TallGradient)), [&](const PhotoDialog& dialog) {
    offered = dialog.Settings();
    offeredSize = dialog.ChosenSize();
  });
  EXPECT_EQ(offered, (PhotoSettings{90, 12, 3, true, kWhite, {}, {}, false, {}, {}}));
  EXPECT_EQ(offeredSize.width, 60);
  EXPECT_EQ(offeredSize.height, 90);
  EXPECT_EQ(TheEngine().Model().lastRow, 89);
}

TEST_F(PhotoOpenTest, ABitmapOfManyColoursStillOpensWithoutTheDialog) {
  // A BMP never shows the photo dialog: the one answer is the file dialog's.
  OpenThroughDialog(WritePicture(QStringLiteral("sixteen.bmp"), MakePicture(8, 2, [](int x, int y) {
                                   return MakeColour(static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y),
                                                     0);
                                 })));
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_EQ(TheEngine().Model().lastColumn, 7);
}

Colour ThirtyThreeColours(int x, int y) {
  return MakeColour(static_cast<std::uint8_t>(x * 7), 0, static_cast<std::uint8_t>(y));
}

// A bitmap the engine refuses shows its message as before; the work shown is kept, and the photo
// dialog offers the picture in thread colours.
struct RefusedBitmapCase {
  const char* what;
  int width;
  int height;
  QString message;
  QMessageBox::Icon icon;
};

class RefusedBitmapTest : public PhotoOpenTest, public testing::WithParamInterface<RefusedBitmapCase> {};

TEST_P(RefusedBitmapTest, TheMessageThenThePhotoDialogWhoseCancelKeepsWhatWasShown) {
  const RefusedBitmapCase& c = GetParam();
  const QString picture = WritePicture(QStringLiteral("refused.bmp"), MakePicture(c.width, c.height, ThirtyThreeColours));
  OpenThroughDialog(kFlower);
  DragOnTable({13, 20}, {38, 20});
  const Shown before = WhatIsShown();

  PhotoSettings offered;
  ClickAndAnswer(Form().OpenButton,
                 {ChooseFile(picture), PressKey(Qt::Key_Return),
                  InPhotoDialog([&offered](const PhotoDialog& dialog) { offered = dialog.Settings(); },
                                QDialogButtonBox::Cancel)});
  ASSERT_EQ(Seen().size(), 4u);
  EXPECT_EQ(Seen()[2].text, c.message);
  EXPECT_EQ(Seen()[2].icon, c.icon);
  EXPECT_EQ(Seen()[2].title, ApplicationTitle());
  EXPECT_EQ(Seen()[2].buttons, QStringList{QStringLiteral("OK")});
  EXPECT_EQ(Seen()[3].title, QStringLiteral("Фотография"));
  EXPECT_TRUE(WhatIsShown() == before);
  // The swap made before is still there to be saved.
  ClickAndAnswer(Form().SaveButton, {ChooseFile(Path(QStringLiteral("kept.bmp"))), CancelDialog()});
  EXPECT_EQ(FileBytes(Path(QStringLiteral("kept.bmp"))),
            QByteArray(reinterpret_cast<const char*>(SchemeFile(TheEngine().SchemeImage()).data()),
                       static_cast<qsizetype>(SchemeFile(TheEngine().SchemeImage()).size())));
}

TEST_P(RefusedBitmapTest, OkInThePhotoDialogOpensThePictureInThreadColours) {
  const RefusedBitmapCase& c = GetParam();
  const QString picture = WritePicture(QStringLiteral("refused.bmp"), MakePicture(c.width, c.height, ThirtyThreeColours));
  Picture chosen;
  ClickAndAnswer(Form().OpenButton,
                 {ChooseFile(picture), PressKey(Qt::Key_Return),
                  InPhotoDialog([&chosen](PhotoDialog& dialog) { chosen = dialog.Result().picture; },
                                QDialogButtonBox::Ok)});
  ASSERT_TRUE(TheEngine().PictureOpened());
  EXPECT_EQ(TheEngine().SourcePicture().pixels, chosen.pixels);
  EXPECT_LE(DistinctColours(chosen.pixels), 32u);
  EXPECT_LE(std::max(chosen.width, chosen.height), 500);
  EXPECT_TRUE(Form().SaveButton->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedBitmapTest,
    testing::Values(RefusedBitmapCase{"ThirtyThreeColours", 33, 1, QString::fromUtf8(kTooManyColoursMessage),
                                      QMessageBox::NoIcon},
                    RefusedBitmapCase{"Over500", 600, 20, QString::fromUtf8(kPictureTooLargeMessage) + u'.',
                                      QMessageBox::Critical}),
    [](const testing::TestParamInfo<RefusedBitmapCase>& info) { return std::string(info.param.what); });

TEST_F(PhotoOpenTest, ThirtyTwoColoursOpenWithoutTheDialog) {
  OpenThroughDialog(WritePicture(QStringLiteral("enough.bmp"), MakePicture(32, 1, ThirtyThreeColours)));
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_TRUE(TheEngine().PictureOpened());
}

}  // namespace
}  // namespace kanvik::test
