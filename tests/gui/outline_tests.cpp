// The outline button: the frames match the command-line tool's, each framed area is repainted
// at once, and areas off screen cost no painting.
#include <QEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/scheme_view.h"
#include "app/up_down.h"
#include "form_fixture.h"
#include "formats/scheme_files.h"
#include "support/bmp_builder.h"

namespace kanvik::test {
namespace {

// Records the parts of a widget painted while it is installed.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  ~PaintLog() override { widget_->removeEventFilter(this); }
  const std::vector<QRect>& Painted() const { return painted_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint)
      painted_.push_back(static_cast<QPaintEvent*>(event)->rect());
    return false;
  }

 private:
  QWidget* widget_;
  std::vector<QRect> painted_;
};

// Blocks of 3 x 3 cells in a checkerboard of four colours: every block is its own area of 9.
Colour Blocks(int x, int y) {
  const int block = (x / 3 + y / 3) % 2 + 2 * ((y / 3) % 2);
  return MakeColour(static_cast<std::uint8_t>(60 * block), 20, 200);
}

int AreasFramed(const Picture& picture, int threshold) {
  Engine engine;
  engine.Open(picture);
  return engine.OutlinePass(threshold);
}

class OutlineTest : public FormTest {
 protected:
  void SetThreshold(int threshold) {
    QToolButton* arrow =
        threshold < Form().UpDown1->Position() ? Form().UpDown1->LeftArrow() : Form().UpDown1->RightArrow();
    while (Form().UpDown1->Position() != threshold) QTest::mouseClick(arrow, Qt::LeftButton);
  }
};

TEST_F(OutlineTest, FramesTheSameAreasAsTheCommandLineTool) {
  const Picture picture = MakePicture(30, 24, Blocks);
  const QString fileName = WritePicture(QStringLiteral("blocks.bmp"), picture);
  OpenThroughDialog(fileName);
  for (const int threshold : {20, 8, 9}) {
    SCOPED_TRACE(threshold);
    SetThreshold(threshold);
    ClickAndAnswer(Form().PreoButton, {});
    const QString expected = Path(QStringLiteral("cli.scheme.bmp"));
    ASSERT_EQ(RunCli({fileName, QStringLiteral("--outline"), QString::number(threshold), QStringLiteral("--scheme"),
                      expected, QStringLiteral("--table"), Path(QStringLiteral("cli.table.bmp"))}),
              0);
    const std::vector<std::uint8_t> shown = SchemeFile(TheEngine().SchemeImage());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(shown.data()), static_cast<qsizetype>(shown.size())),
              FileBytes(expected));
    EXPECT_TRUE(GrabMono(Form().DSTimage) == TheEngine().SchemeImage());
  }
}

TEST_F(OutlineTest, RepaintsEachFramedAreaAtOnce) {
  const Picture picture = MakePicture(30, 18, Blocks);
  OpenThroughDialog(WritePicture(QStringLiteral("blocks.bmp"), picture));
  SetThreshold(8);
  QCoreApplication::processEvents();
  const int framed = AreasFramed(picture, 8);
  ASSERT_GT(framed, 10);
  PaintLog log(Form().DSTimage);
  ClickAndAnswer(Form().PreoButton, {});
  // One repaint per framed area, except for areas whose lines were all drawn already by
  // their framed neighbours, which change nothing.
  ASSERT_LE(static_cast<int>(log.Painted().size()), framed);
  ASSERT_GT(static_cast<int>(log.Painted().size()), framed / 2);
  // The first shows the pass's full redraw; each later one only the frame just drawn.
  EXPECT_EQ(log.Painted().front(), Form().DSTimage->visibleRegion().boundingRect());
  for (std::size_t i = 1; i < log.Painted().size(); ++i) EXPECT_LE(log.Painted()[i].width(), 3 * 11 + 1);
  EXPECT_TRUE(GrabMono(Form().DSTimage) == TheEngine().SchemeImage());
}

TEST_F(OutlineTest, AreasOffScreenAreNotPainted) {
  const Picture picture = MakePicture(30, 120, Blocks);
  OpenThroughDialog(WritePicture(QStringLiteral("tall.bmp"), picture));
  SetThreshold(8);
  QCoreApplication::processEvents();
  const QRect visible = Form().DSTimage->visibleRegion().boundingRect();
  ASSERT_LT(visible.height(), Form().DSTimage->height());
  PaintLog log(Form().DSTimage);
  ClickAndAnswer(Form().PreoButton, {});
  EXPECT_LT(static_cast<int>(log.Painted().size()), AreasFramed(picture, 8) / 2);
  for (const QRect& painted : log.Painted()) EXPECT_TRUE(visible.contains(painted));

  EXPECT_TRUE(GrabMono(Form().DSTimage) == TheEngine().SchemeImage());
}

}  // namespace
}  // namespace kanvik::test
