// The open flow through the real dialog: what it shows, what it proposes, cancelling, every
// failure in the error box with the state unchanged (the bitmaps refused and then offered in the
// photo dialog are in photo_dialog_tests).
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <ostream>

#include "app/message_boxes.h"
#include "app/picture_dialog.h"
#include "app/scheme_view.h"
#include "app/source_view.h"
#include "app/table_view.h"
#include "form_fixture.h"
#include "formats/picture_limits.h"
#include "formats/scheme_files.h"
#include "raster/colour.h"
#include "scheme/picture_model.h"
#include "support/ascii_image.h"
#include "support/bmp_builder.h"

namespace kanvik::test {
namespace {

// The tests press the window's own buttons and queue one answer for each modal window they expect;
// a timer records each window as it comes up and then answers it. What was recorded, what the
// widgets show and what the engine holds are then compared. Seen() keeps growing through a test,
// so counts and indices include the dialogs of earlier openings. FormTest supplies the window and
// the file helpers, and the parameterised suite at the end runs one failure scenario over a table
// of files.
const QString kFlower = QStringLiteral(KANVIK_SAMPLES_DIR "/flower.bmp");

// Red steps with the column and green with the row, each through 0, 40, 80 and 120, so a picture
// drawn one pixel off shows a wrong colour. For example (5, 2) gives red 40 and green 80. The
// pattern repeats every four pixels, so a shift by a multiple of four would go unnoticed.
Colour SixteenColours(int x, int y) {
  return MakeColour(static_cast<std::uint8_t>(40 * (x % 4)), static_cast<std::uint8_t>(40 * (y % 4)), 9);
}

using OpenTest = FormTest;

TEST_F(OpenTest, TheDialogIsQtsOwnWithTheDesignedFileTypesFirstAndNoTitleOrExtensionOfItsOwn) {
  ClickAndAnswer(Form().OpenButton, {CancelDialog()});
  ASSERT_EQ(Seen().size(), 1u);
  const SeenModal& dialog = Seen().front();
  EXPECT_TRUE(dialog.qtOwnDialog);
  // The five chart types first, in order (the photo types follow; see the photo dialog's tests).
  EXPECT_EQ(dialog.filters, OpenPictureFilters());
  // Entry 0 is the combined "All" filter, so the single types start at index 1.
  EXPECT_EQ(dialog.filters.mid(1, 4),
            QStringList({QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("Icons (*.ico)"),
                         QStringLiteral("Enhanced Metafiles (*.emf)"), QStringLiteral("Metafiles (*.wmf)")}));
  // The space after *.wmf is part of the check: further extensions must follow the chart types in
  // the combined filter.
  EXPECT_TRUE(dialog.filters.front().startsWith(QStringLiteral("All (*.bmp *.ico *.emf *.wmf ")));
  EXPECT_EQ(dialog.selectedFilter, dialog.filters.front());
  EXPECT_EQ(dialog.defaultSuffix, QString());
  EXPECT_EQ(dialog.fileMode, QFileDialog::AnyFile);
  EXPECT_EQ(dialog.acceptMode, QFileDialog::AcceptOpen);
  // The expected title is read from a fresh dialog of the same kind instead of being written out,
  // so the check holds whatever caption Qt gives it in the current language.
  QFileDialog untitled;
  untitled.setOption(QFileDialog::DontUseNativeDialog);
  EXPECT_EQ(dialog.title, untitled.windowTitle());
}

TEST_F(OpenTest, CtrlSDoesNothingBeforeAPictureIsOpen) {
  // Shortcuts reach only the active window. Without this wait the key press could go nowhere and
  // the test would pass for the wrong reason.
  Form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kGenerousWaitMs));
  // With no answers queued, a save dialog or error box would still be recorded and rejected, and
  // Seen() would not be empty.
  DoAndAnswer([this] { QTest::keySequence(&Form(), QKeySequence(Qt::CTRL | Qt::Key_S)); }, {});
  EXPECT_TRUE(Seen().empty());
}

TEST_F(OpenTest, OpeningShowsThePictureTheSchemeAndTheTableAndEnablesTheButtons) {
  OpenThroughDialog(kFlower);
  ASSERT_TRUE(TheEngine().PictureOpened());
  EXPECT_TRUE(Form().PreoButton->isEnabled());
  EXPECT_TRUE(Form().SaveButton->isEnabled());
  EXPECT_EQ(Form().SRCimage->Image(), ToQImage(TheEngine().SourcePicture()));
  EXPECT_EQ(Form().SRCimage->Image().size(), QSize(40, 30));
  // A cell takes 11 pixels each way: 40 x 11 = 440 and 30 x 11 = 330.
  EXPECT_EQ(Form().DSTimage->size(), QSize(440, 330));
  // The scheme is shown from the engine's own rows, not from a copy.
  EXPECT_EQ(Form().DSTimage->Image().constBits(), TheEngine().SchemeImage().Data());
  // This compares addresses, not pixels. constBits() is needed because bits() would detach a
  // shared image and return the address of a new copy.
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(Form().TABimage->Image().constBits()),
            TheEngine().TableImage().Words());
  EXPECT_TRUE(GrabMono(Form().DSTimage) == TheEngine().SchemeImage());
  // QImage equality also compares the pixel format, so the grab is converted before the
  // comparison.
  EXPECT_EQ(Form().TABimage->grab().toImage().convertToFormat(QImage::Format_RGB32), Form().TABimage->Image());
  // The larger scheme extends the scroll range.
  EXPECT_EQ(Form().widget()->height(), 136 + 330);
}

TEST_F(OpenTest, AOnePixelPictureShowsTheTopAndLeftDotsOfOneSquare) {
  OpenThroughDialog(WritePicture(QStringLiteral("PIXEL.BMP"), PictureFromArt({"a"})));
  // The square draws nothing along its bottom edge, and on its right edge only the last dot of the
  // top row. The left column has dots in both row 8 and row 9, so the art is not a plain
  // every-second-row pattern.
  EXPECT_TRUE(MatchesArt(GrabMono(Form().DSTimage), 0, 0,
                         {
                             "#.#.#.#.#.#",
                             "...........",
                             "#..........",
                             "...........",
                             "#..........",
                             "...........",
                             "#..........",
                             "...........",
                             "#..........",
                             "#..........",
                             "...........",
                         }));
  EXPECT_EQ(Form().DSTimage->size(), QSize(11, 11));
}

TEST_F(OpenTest, TheSourcePictureIsCentredAtItsOwnSizeShowingItsMiddleWhenLarger) {
  struct Case {
    int width;
    int height;
    // Half the space left over, truncated toward zero: (161 - 3) / 2 = 79 and (129 - 2) / 2 = 63.
    // For the larger picture (161 - 200) / 2 = -19 and (129 - 150) / 2 = -10; rounding down would
    // give -20 and -11.
    QPoint offset;  // where the picture's top-left pixel lands in the 161 x 129 control
  };
  for (const Case& c : {Case{3, 2, {79, 63}}, Case{200, 150, {-19, -10}}}) {
    SCOPED_TRACE(c.width);
    const Picture picture = MakePicture(c.width, c.height, SixteenColours);
    OpenThroughDialog(WritePicture(QStringLiteral("centre.bmp"), picture));
    const QImage shown = Form().SRCimage->grab().toImage();
    for (const QPoint inside : {QPoint(0, 0), QPoint(c.width - 1, c.height - 1), QPoint(c.width / 2, c.height / 2)}) {
      const QPoint at = inside + c.offset;
      // Both corners of the 200 x 150 picture fall outside the control, at (-19, -10) and (180,
      // 139). Only its middle pixel is compared, at (81, 65).
      if (!shown.rect().contains(at)) continue;
      const Colour expected = picture.At(inside.x(), inside.y());
      EXPECT_EQ(shown.pixel(at), qRgb(RedOf(expected), GreenOf(expected), BlueOf(expected)))
          << inside.x() << "," << inside.y();
    }
  }
}

TEST_F(OpenTest, APressOnTheSourcePictureChangesNothing) {
  OpenThroughDialog(kFlower);
  const Shown before = WhatIsShown();
  // The 40 x 30 picture starts at (60, 49) in the control, so this point hits the picture itself
  // and not the margin around it.
  QTest::mouseClick(Form().SRCimage, Qt::LeftButton, {}, QPoint(80, 60));
  EXPECT_TRUE(WhatIsShown() == before);
}

TEST_F(OpenTest, TheLastAcceptedNameAndTypeAreProposedAndACancelKeepsThem) {
  const QString first = WritePicture(QStringLiteral("first.bmp"), PictureFromArt({"ab"}));
  // The chosen type is not the first in the list, so a remembered filter can be told from the
  // default one.
  ClickAndAnswer(Form().OpenButton, {ChooseFile(first, QStringLiteral("Bitmaps (*.bmp)"))});
  ClickAndAnswer(Form().OpenButton, {CancelDialog()});
  ClickAndAnswer(Form().OpenButton, {CancelDialog()});
  ASSERT_EQ(Seen().size(), 3u);
  // Showing 0 is the accepted dialog. Showing 1 proves that the acceptance was remembered, and
  // showing 2 that the cancel in between did not reset it.
  for (int showing : {1, 2}) {
    SCOPED_TRACE(showing);
    EXPECT_EQ(Seen()[showing].directory, QFileInfo(first).absolutePath());
    EXPECT_EQ(Seen()[showing].proposedName, QStringLiteral("first.bmp"));
    EXPECT_EQ(Seen()[showing].selectedFilter, QStringLiteral("Bitmaps (*.bmp)"));
  }
}

TEST_F(OpenTest, CancellingChangesNothingBeforeAndAfterAPicture) {
  ClickAndAnswer(Form().OpenButton, {CancelDialog()});
  EXPECT_FALSE(TheEngine().PictureOpened());
  EXPECT_FALSE(Form().PreoButton->isEnabled());
  EXPECT_FALSE(Form().SaveButton->isEnabled());
  EXPECT_TRUE(Form().SRCimage->Image().isNull());

  OpenThroughDialog(kFlower);
  const Shown before = WhatIsShown();
  ClickAndAnswer(Form().OpenButton, {CancelDialog()});
  EXPECT_TRUE(WhatIsShown() == before);
}

TEST_F(OpenTest, AnIconGivesAnEmptyPictureAndStillEnablesTheButtons) {
  const std::vector<std::uint8_t> icon = {0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 22, 0, 0, 0, 0x55};
  const QString name = Path(QStringLiteral("empty.ico"));
  WriteBytes(QFile::encodeName(name).toStdString(), icon);
  // A real picture is opened first, so the null image and the zero size below show that the icon
  // replaced it.
  OpenThroughDialog(kFlower);
  OpenThroughDialog(name);
  EXPECT_TRUE(Form().SRCimage->Image().isNull());
  EXPECT_EQ(Form().DSTimage->size(), QSize(0, 0));
  EXPECT_TRUE(Form().PreoButton->isEnabled());
  // With no columns the last index is -1, so a loop from 0 up to and including it does not run.
  EXPECT_EQ(TheEngine().Model().lastColumn, -1);
}

// A picture named at start goes through the open flow as if it had been chosen in the dialog.
class NamedAtStartTest : public OpenTest {
 protected:
  // Names are taken relative to the working folder, as a shell gives them.
  NamedAtStartTest() : previous_(QDir::currentPath()) { QDir::setCurrent(Path(QString())); }
  // The working folder belongs to the whole process and would carry over into later tests. This
  // body runs before the base fixture is torn down, so the process has left the scratch folder by
  // then.
  ~NamedAtStartTest() override { QDir::setCurrent(previous_); }
  // Set in the initialiser list, before the constructor body changes the folder.
  const QString previous_;
};

TEST_F(NamedAtStartTest, OpensThePictureAndTheDialogsProposeItsNameAndFolder) {
  WritePicture(QStringLiteral("named.bmp"), PictureFromArt({"ab", "ba"}));
  Form().OpenNamedPicture(QStringLiteral("./named.bmp"));
  ASSERT_TRUE(TheEngine().PictureOpened());
  EXPECT_EQ(Form().DSTimage->size(), QSize(22, 22));
  EXPECT_TRUE(Form().SaveButton->isEnabled());
  ClickAndAnswer(Form().OpenButton, {CancelDialog()});
  ClickAndAnswer(Form().SaveButton, {CancelDialog()});
  // Opening by name shows no dialog, so the two entries are the cancelled open and save dialogs.
  ASSERT_EQ(Seen().size(), 2u);
  // Both sides are made canonical because the working folder may come back with symbolic links
  // resolved, and the same folder would then differ as text.
  const QString folder = QFileInfo(Path(QString())).canonicalFilePath();
  EXPECT_EQ(QFileInfo(Seen()[0].directory).canonicalFilePath(), folder);
  EXPECT_EQ(Seen()[0].proposedName, QStringLiteral("named.bmp"));
  EXPECT_EQ(QFileInfo(Seen()[1].directory).canonicalFilePath(), folder);
}

TEST_F(NamedAtStartTest, AFailureShowsTheErrorBoxWithTheFullName) {
  // No file dialog comes first here, so the error box is the only window to answer.
  DoAndAnswer([this] { Form().OpenNamedPicture(QStringLiteral("missing.bmp")); }, {PressKey(Qt::Key_Return)});
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_EQ(Seen()[0].text, QStringLiteral("Cannot open file %1.").arg(Path(QStringLiteral("missing.bmp"))));
  EXPECT_EQ(Seen()[0].informativeText, Path(QStringLiteral("missing.bmp")) + QStringLiteral("\nНет такого файла"));
  EXPECT_EQ(Seen()[0].icon, QMessageBox::Critical);
  EXPECT_FALSE(TheEngine().PictureOpened());
  EXPECT_FALSE(Form().SaveButton->isEnabled());
}

TEST_F(OpenTest, ABitmapPastThePhotoLimitsGetsTheSizeRefusalAndThenThePhotoOneWithNoDialog) {
  // A header of 20000 x 1 pixels: past 500 x 500, and past what the photo dialog takes.
  std::vector<std::uint8_t> bmp = Make24BitBmp(PictureFromArt({"a"}));
  const std::uint32_t width = 20000;
  // The width field of a BMP header starts at byte 18, after the 14-byte file header and the
  // 4-byte header size. The pixel data still holds a single pixel, yet the size messages are
  // expected and not a read error.
  std::memcpy(bmp.data() + 18, &width, sizeof width);
  const QString fileName = Path(QStringLiteral("long.bmp"));
  WriteBytes(QFile::encodeName(fileName).toStdString(), bmp);
  // One answer each for the file dialog, the size refusal and the photo refusal. A photo dialog
  // would be a fourth window and break the count below.
  ClickAndAnswer(Form().OpenButton, {ChooseFile(fileName), PressKey(Qt::Key_Return), PressKey(Qt::Key_Return)});
  ASSERT_EQ(Seen().size(), 3u);
  EXPECT_EQ(Seen()[1].text, QString::fromUtf8(kPictureTooLargeMessage) + u'.');
  EXPECT_EQ(Seen()[2].text, QString::fromUtf8(kPhotoTooLargeMessage) + u'.');
  EXPECT_FALSE(TheEngine().PictureOpened());
}

struct FailureCase {
  const char* fileName;
  std::vector<std::uint8_t> content;  // none: the file is not written
  // This flag decides whether the file is written; empty content alone does not.
  bool write;
  QString message;  // as the error box shows it; "%1" is the full file name
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.fileName; }

// The length comes from strlen, so the terminator is left out and the text cannot contain a zero
// byte. "BM\x10" gives three bytes.
std::vector<std::uint8_t> Bytes(const char* text) { return {text, text + std::strlen(text)}; }

// A PNG one pixel wider than photos may be.
std::vector<std::uint8_t> TooWidePng() {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // The pixels are left unset, since the case depends only on the width.
  QImage(16385, 1, QImage::Format_RGB32).save(&buffer, "PNG");
  return {png.begin(), png.end()};
}

// GoogleTest calls this while registering the tests, before a fixture exists. Full names are not
// known yet, so the messages carry "%1" and the test body fills it in.
std::vector<FailureCase> FailureCases() {
  // Valid bitmap bytes go under unknown extensions to show that the name alone decides. The
  // missing.tif row gets the same message, so the extension is judged before the file is opened.
  const std::vector<std::uint8_t> bmp = Make24BitBmp(PictureFromArt({"ab"}));
  // The length matters: a text shorter than a header would give the read error of the "short" rows
  // instead of the "not valid" message.
  const char* text = "This is plain text and no picture at all, long enough for any header there is.";
  return {
      {"picture.tif", bmp, true, QStringLiteral("Unknown picture file extension (.tif)")},
      {"picture", bmp, true, QStringLiteral("Unknown picture file extension (.)")},
      {"missing.tif", {}, false, QStringLiteral("Unknown picture file extension (.tif)")},
      {"missing.bmp", {}, false, QStringLiteral("Cannot open file %1.")},
      {"text.bmp", Bytes(text), true, QStringLiteral("Bitmap image is not valid.")},
      {"short.bmp", Bytes("BM\x10"), true, QStringLiteral("Stream read error.")},
      {"text.ico", Bytes(text), true, QStringLiteral("Icon image is not valid.")},
      {"text.emf", Bytes(text), true, QStringLiteral("Metafile is not valid.")},
      {"text.wmf", Bytes(text), true, QStringLiteral("Metafile is not valid.")},
      // Photos fail before their dialog comes, in the same box.
      {"missing.png", {}, false, QStringLiteral("Cannot open file %1.")},
      {"text.png", Bytes(text), true, QStringLiteral("PNG image is not valid.")},
      {"short.png", Bytes("\x89PNG\r\n\x1a\n"), true, QStringLiteral("Stream read error.")},
      {"text.jpg", Bytes(text), true, QStringLiteral("JPEG image is not valid.")},
      {"text.gif", Bytes(text), true, QStringLiteral("GIF image is not valid.")},
      {"text.webp", Bytes(text), true, QStringLiteral("WebP image is not valid.")},
      {"wide.png", TooWidePng(), true, QString::fromUtf8(kPhotoTooLargeMessage) + u'.'},
  };
}

// FormTest already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would add a second Test base.
class OpenFailureTest : public OpenTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(OpenFailureTest, ShowsTheErrorBoxAndKeepsThePreviousPictureWorking) {
  const FailureCase& c = GetParam();
  const QString fileName = Path(QString::fromLatin1(c.fileName));
  if (c.write) WriteBytes(QFile::encodeName(fileName).toStdString(), c.content);
  OpenThroughDialog(kFlower);
  const Shown before = WhatIsShown();

  ClickAndAnswer(Form().OpenButton, {ChooseFile(fileName), PressKey(Qt::Key_Return)});
  // The dialog that opened the flower, the dialog that chose the failing file, and the error box.
  ASSERT_EQ(Seen().size(), 3u);
  const SeenModal& box = Seen().back();
  // arg() is called only where there is a placeholder, because Qt prints a warning when it finds
  // none.
  EXPECT_EQ(box.text, c.message.contains(QStringLiteral("%1")) ? c.message.arg(fileName) : c.message);
  EXPECT_EQ(box.title, ApplicationTitle());
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
  // Under the designed message: the file, then the system's reason where it gave one.
  EXPECT_EQ(box.informativeText.section(u'\n', 0, 0), fileName);
  EXPECT_TRUE(WhatIsShown() == before);

  // The previous picture still outlines like before.
  ClickAndAnswer(Form().PreoButton, {});
  // Only the file size is compared: outlining changes the scheme's pixels but not its dimensions.
  EXPECT_EQ(SchemeFile(TheEngine().SchemeImage()).size(), before.scheme.size());
}

INSTANTIATE_TEST_SUITE_P(EveryFailure, OpenFailureTest, testing::ValuesIn(FailureCases()),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "text.bmp" becomes "text_bmp". They must also be unique, so
                           // two file names may not differ only by a dot against an underscore.
                           std::string name = info.param.fileName;
                           for (char& ch : name)
                             if (ch == '.') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace kanvik::test
