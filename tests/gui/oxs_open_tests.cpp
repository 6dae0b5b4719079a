// An OXS pattern opened in the window: the chart becomes the picture, and what was dropped is
// listed in one box after it is shown.
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <string>

#include "app/photo_dialog.h"
#include "app/source_view.h"
#include "formats/oxs.h"
#include "formats/oxs_pattern.h"
#include "formats/scheme_files.h"
#include "intake/intake.h"
#include "scheme/engine.h"
#include "form_fixture.h"
#include "raster/colour.h"

namespace kanvik::test {
namespace {

// Three threads on cream cloth, with a part stitch, two back stitches and a knot.
constexpr const char* kChart = R"(<?xml version="1.0" encoding="UTF-8"?>
<chart><properties chartwidth="4" chartheight="3" charttitle="Роза"/>
<palette><palette_item index="0" number="cloth" name="cloth" color="F5F0E1"/>
<palette_item index="1" number="DMC    310" name="Black" color="2C3225"/>
<palette_item index="2" number="DMC    321" name="Red" color="C72B3B"/>
<palette_item index="3" number="Anchor 403" name="Black" color="1E1E1E"/></palette>
<fullstitches><stitch x="0" y="0" palindex="1"/><stitch x="1" y="1" palindex="2"/><stitch x="3" y="2" palindex="3"/>
</fullstitches><partstitches><partstitch x="2" y="0" palindex1="1" palindex2="0" direction="1"/></partstitches>
<backstitches><backstitch x1="0" y1="0" x2="1" y2="1" palindex="1"/><backstitch x1="1" y1="1" x2="2" y2="1" palindex="1"/>
</backstitches><ornaments_inc_knots_and_beads><object x1="1" y1="2" palindex="2" objecttype="knot"/>
</ornaments_inc_knots_and_beads></chart>)";

// Adds chart writing to the form fixture, so that each test opens a real file through the Open
// button and its dialog.
class OxsOpenTest : public FormTest {
 protected:
  // The chart's text as a file of the scratch folder; its full name.
  QString WriteChart(const QString& name, const char* text) {
    QString file = Path(name);
    // The file is closed, and its buffered text flushed, when this object goes out of scope on
    // return, so the chart is complete on disk before a test opens it.
    QFile out(file);
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot be used in a
    // function that returns the name.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    return file;
  }
};

TEST_F(OxsOpenTest, TheChartBecomesThePictureAndOneBoxListsWhatWasDropped) {
  const QString file = WriteChart(QStringLiteral("rose.oxs"), kChart);
  // One answer for each modal window, in the order they appear: the file dialog gets the name,
  // then Return closes the message box.
  ClickAndAnswer(Form().OpenButton, {ChooseFile(file), PressKey(Qt::Key_Return)});
  ASSERT_EQ(Seen().size(), 2u);
  // The counts are those of kChart: one partstitch, two backstitch elements and one object of type
  // knot.
  EXPECT_EQ(Seen().back().text, QStringLiteral("Из схемы OXS не перенесено:\nчастичные стежки: 1\nбэкстич: 2\n"
                                               "французские узелки: 1"));
  const Pattern& pattern = TheEngine().GetPattern();
  EXPECT_EQ(pattern.Columns(), 4);
  EXPECT_EQ(pattern.Rows(), 3);
  EXPECT_EQ(pattern.ClothColour(), MakeColour(0xF5, 0xF0, 0xE1));
  // The grid holds entry numbers that index the threads; an entry without a thread reads as
  // "cloth" here.
  const auto threadAt = [&](int x, int y) {
    const auto& thread = pattern.threads[static_cast<std::size_t>(pattern.model.grid.EntryAt(x, y))];
    return thread ? thread->number : std::string("cloth");
  };
  // The chart writes this number as "DMC    310", so the brand and the padding must be gone from
  // the thread's number.
  EXPECT_EQ(threadAt(0, 0), "310");
  EXPECT_EQ(threadAt(1, 1), "321");
  // The chart has only a part stitch at this cell. It must be dropped, not widened into a full
  // stitch of thread 310.
  EXPECT_EQ(threadAt(2, 0), "cloth");
  // The check above would pass for any entry without a thread; this one pins the cell to the
  // cloth's own entry.
  EXPECT_EQ(pattern.model.grid.EntryAt(2, 0), pattern.ClothEntry());
  EXPECT_TRUE(Form().SaveButton->isEnabled());
}

// The text stops with both elements still open, so it is not well-formed XML.
TEST_F(OxsOpenTest, ABrokenChartShowsTheErrorBox) {
  const QString file = WriteChart(QStringLiteral("broken.oxs"), "<chart><palette>");
  ClickAndAnswer(Form().OpenButton, {ChooseFile(file), PressKey(Qt::Key_Return)});
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_EQ(Seen().back().text, QStringLiteral("OXS pattern is not valid."));
  EXPECT_FALSE(Form().SaveButton->isEnabled());
}

// A chart of 33 threads of another brand, a column of two stitches each: one colour too many. On
// a cream cloth that shows in a margin of one cell all round, with its title, author and
// copyright.
std::string ThirtyThreeThreads() {
  std::string chart = R"(<chart><properties chartwidth="35" chartheight="4" charttitle="Пионы" author="Анна")"
                      R"( copyright="© Анна"/><palette><palette_item index="0" number="cloth" color="F1EAED"/>)";
  std::string stitches;
  for (int i = 1; i <= 33; ++i) {
    const std::string index = std::to_string(i);
    const std::string colour = (i < 10 ? "00000" : "0000") + index;
    chart.append(R"(<palette_item index=")").append(index).append(R"(" number="Other )").append(index);
    chart.append(R"(" color=")").append(colour).append(R"("/>)");
    for (const char* y : {"1", "2"})
      stitches.append(R"(<stitch x=")").append(index).append(R"(" y=")").append(y).append(R"(" palindex=")")
          .append(index).append(R"("/>)");
  }
  return chart + "</palette><fullstitches>" + stitches + "</fullstitches></chart>";
}

// Presses a button of the photo dialog, when it is the dialog that shows.
Answer InPhotoDialog(QDialogButtonBox::StandardButton press) {
  return [press](QWidget* modal) {
    if (auto* dialog = qobject_cast<PhotoDialog*>(modal)) QTest::mouseClick(dialog->Buttons->button(press), Qt::LeftButton);
  };
}

TEST_F(OxsOpenTest, PastThirtyTwoColoursTheDesignedRefusalThenThePhotoDialogOnTheChartAsRead) {
  const std::string chart = ThirtyThreeThreads();
  const QString file = WriteChart(QStringLiteral("many.oxs"), chart.c_str());
  // The file goes while the refusal shows: the dialog reduces the chart as it was read.
  const Answer removeAndClose = [&file](QWidget* modal) {
    QFile::remove(file);
    PressKey(Qt::Key_Return)(modal);
  };
  PhotoSettings offered;
  const Answer cancelPhotoDialog = [&offered](QWidget* modal) {
    if (auto* dialog = qobject_cast<PhotoDialog*>(modal)) offered = dialog->Settings();
    InPhotoDialog(QDialogButtonBox::Cancel)(modal);
  };
  ClickAndAnswer(Form().OpenButton, {ChooseFile(file), removeAndClose, cancelPhotoDialog});
  ASSERT_EQ(Seen().size(), 3u);
  EXPECT_EQ(Seen()[1].text, QStringLiteral("Ваша картинка более 32-х цветов"));
  EXPECT_EQ(Seen()[2].title, QStringLiteral("Фотография"));
  // It starts on the file's cloth with the margins kept, the author and copyright the file's.
  EXPECT_EQ(offered.cloth, MakeColour(0xF1, 0xEA, 0xED));
  EXPECT_TRUE(offered.keepMargins);
  EXPECT_EQ(offered.author, QStringLiteral("Анна"));
  EXPECT_EQ(offered.copyright, QStringLiteral("© Анна"));
  EXPECT_FALSE(Form().SaveButton->isEnabled());
}

TEST_F(OxsOpenTest, OkInThePhotoDialogAtItsDefaultsGivesTheToolsPatternWithTheFilesTitleAndCloth) {
  const std::string chart = ThirtyThreeThreads();
  const QString file = WriteChart(QStringLiteral("many.oxs"), chart.c_str());
  ClickAndAnswer(Form().OpenButton, {ChooseFile(file), PressKey(Qt::Key_Return), InPhotoDialog(QDialogButtonBox::Ok)});
  ASSERT_TRUE(TheEngine().PictureOpened());
  IntakeSettings asked;
  asked.colours = kDefaultColours;
  const Intake tool = TakeIn(QFile::encodeName(file).toStdString(), asked);
  Engine engine;
  engine.Open(tool.pattern, tool.picture, tool.symbols);
  EXPECT_EQ(SchemeFile(TheEngine().SchemeImage()), SchemeFile(engine.SchemeImage()));
  EXPECT_EQ(TableFile(TheEngine().TableImage()), TableFile(engine.TableImage()));
  const Pattern& opened = TheEngine().GetPattern();
  EXPECT_EQ(OxsBytes(OxsChartOf(opened, 14, 2)), OxsBytes(OxsChartOf(engine.GetPattern(), 14, 2)));
  EXPECT_EQ(opened.Columns(), 35);
  EXPECT_EQ(opened.title, "Пионы");
  EXPECT_EQ(opened.author, "Анна");
  EXPECT_EQ(opened.copyright, "© Анна");
  EXPECT_EQ(opened.ClothColour(), MakeColour(0xF1, 0xEA, 0xED));

  // What the file brought is not kept for the next photo, which starts from the window's own.
  PhotoSettings offered;
  const Answer cancelPhotoDialog = [&offered](QWidget* modal) {
    if (auto* dialog = qobject_cast<PhotoDialog*>(modal)) offered = dialog->Settings();
    InPhotoDialog(QDialogButtonBox::Cancel)(modal);
  };
  const QString photo = Path(QStringLiteral("photo.png"));
  ASSERT_TRUE(ToQImage(MakePicture(60, 40, [](int x, int y) {
                return MakeColour(static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(6 * y), 90);
              })).save(photo, "PNG"));
  ClickAndAnswer(Form().OpenButton, {ChooseFile(photo), cancelPhotoDialog});
  EXPECT_EQ(offered, PhotoSettings{});
}

// The width of 501 is just one past the limit, while the height of 1 is well within it, so one
// side alone is enough for the refusal.
TEST_F(OxsOpenTest, AChartOverFiveHundredASideGetsTheSizeRefusal) {
  const QString file =
      WriteChart(QStringLiteral("wide.oxs"), R"(<chart><properties chartwidth="501" chartheight="1"/></chart>)");
  ClickAndAnswer(Form().OpenButton, {ChooseFile(file), PressKey(Qt::Key_Return)});
  // Two windows only: unlike too many colours, this refusal is not followed by the photo dialog.
  ASSERT_EQ(Seen().size(), 2u);
  EXPECT_EQ(Seen().back().text, QStringLiteral("Картинка больше 500 x 500 пикселов."));
  EXPECT_FALSE(Form().SaveButton->isEnabled());
}

}  // namespace
}  // namespace kanvik::test
