// The main window as it starts: controls, captions, hints, tab order, scrolling, the arrows,
// and Qt's own texts in Russian.
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <algorithm>
#include <memory>

#include "app/hints.h"
#include "app/picture_dialog.h"
#include "app/program.h"
#include "app/scheme_view.h"
#include "app/source_view.h"
#include "app/table_view.h"
#include "app/up_down.h"
#include "form_fixture.h"

namespace kanvik::test {
namespace {

using StartTest = FormTest;

struct ControlCase {
  const char* name;
  QRect geometry;
  QString caption;
  QString hint;
  bool enabled;
};

// The controls are found by object name, so the names in the table are part of what is tested. The
// table image ends at x = 256 + 420 = 676, past the window's width of 624, which is why the window
// has to scroll.
TEST_F(StartTest, EveryControlHasItsPlaceCaptionHintAndState) {
  const std::vector<ControlCase> cases = {
      {"SRCimage", {8, 0, 161, 129}, {}, QStringLiteral("Исходная картинка"), true},
      {"DSTimage", {8, 136, 601, 257}, {}, QStringLiteral("Схема"), true},
      {"TABimage", {256, 0, 420, 129}, {}, QStringLiteral("Таблица цветов/значков"), true},
      {"NSos", {176, 96, 41, 16}, QStringLiteral("S=20"), QStringLiteral("Сколько обводить"), true},
      {"OpenButton", {176, 0, 73, 25}, QStringLiteral("Исходная"), QStringLiteral("Прочесть исходную картинку"), true},
      {"PreoButton",
       {176, 32, 73, 25},
       QStringLiteral("Обвести"),
       QStringLiteral("Очертить группу одинаковых точек"),
       false},
      {"SaveButton",
       {176, 64, 73, 25},
       QStringLiteral("Сохранить "),
       QStringLiteral("Записать на диск схему и таблицу цветов"),
       false},
      {"UpDown1", {176, 112, 41, 17}, {}, QStringLiteral("Изменить количество обводимых"), true},
      {"HelpButton", {224, 96, 25, 33}, QStringLiteral("?"), {}, true},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* control = Form().findChild<QWidget*>(QString::fromLatin1(c.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), c.geometry);
    EXPECT_EQ(control->toolTip(), c.hint);
    EXPECT_EQ(control->isEnabled(), c.enabled);
    // The caption is compared when the control is a QPushButton or a QLabel; for another type both
    // casts give null and the caption in the table goes unread.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_EQ(button->text(), c.caption);
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_EQ(label->text(), c.caption);
    }
  }
}

TEST_F(StartTest, WindowCaptionPlaceFontsAndEmptyImages) {
  EXPECT_EQ(Form().windowTitle(), QStringLiteral("        Канвик"));
  // The position is the frame's; the size is the client area's, since the frame is the window
  // manager's.
  EXPECT_EQ(Form().frameGeometry().topLeft(), QPoint(10, 15));
  EXPECT_EQ(Form().size(), QSize(624, 427));
  EXPECT_FALSE(Form().windowIcon().isNull());
  // pixelSize() gives -1 for a font sized in points, so these checks also require sizes set in
  // pixels.
  EXPECT_EQ(Form().font().pixelSize(), 11);
  EXPECT_EQ(Form().NSos->font().pixelSize(), 13);
  EXPECT_EQ(Form().HelpButton->font().pixelSize(), 24);
  EXPECT_EQ(Form().NSos->alignment(), Qt::AlignTop | Qt::AlignHCenter);
  EXPECT_TRUE(Form().NSos->autoFillBackground());
  EXPECT_EQ(Form().TABimage->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(Form().SRCimage->Image().isNull());
  EXPECT_TRUE(Form().DSTimage->Image().isNull());
  EXPECT_TRUE(Form().TABimage->Image().isNull());
  EXPECT_FALSE(TheEngine().PictureOpened());
}

TEST_F(StartTest, TabVisitsTheButtonsInOrderAndSkipsTheArrows) {
  EXPECT_TRUE(Form().OpenButton->hasFocus());
  EXPECT_EQ(Form().UpDown1->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(Form().UpDown1->LeftArrow()->focusPolicy(), Qt::NoFocus);
  // The outline and save buttons are disabled, so Tab goes straight on to the help button.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(Form().HelpButton->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(Form().OpenButton->hasFocus());

  // Enabling them directly leaves the focus on the open button, from which four Tabs visit the
  // other three and return.
  Form().PreoButton->setEnabled(true);
  Form().SaveButton->setEnabled(true);
  std::vector<QWidget*> visited;
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  const std::vector<QWidget*> expected = {Form().PreoButton, Form().SaveButton, Form().HelpButton, Form().OpenButton};
  EXPECT_EQ(visited, expected);
}

TEST_F(StartTest, TheTableReachesPastTheClientAreaSoTheWindowScrollsSideways) {
  QScrollBar* horizontal = Form().horizontalScrollBar();
  EXPECT_TRUE(horizontal->isVisible());
  EXPECT_GT(horizontal->maximum(), 0);
  EXPECT_EQ(Form().widget()->width(), 256 + 420);
  for (QScrollBar* bar : {horizontal, Form().verticalScrollBar()}) {
    EXPECT_EQ(bar->singleStep(), 8);
    // Without tracking the value does not follow the slider while it is dragged; it changes on
    // release.
    EXPECT_FALSE(bar->hasTracking());
  }
  // One step to the right moves the content left by 8, taking the table image from x = 256 to 248.
  horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(horizontal->value(), 8);
  EXPECT_EQ(Form().TABimage->mapTo(&Form(), QPoint(0, 0)), QPoint(256 - 8, 0));
}

// From 20, fifteen clicks reach 5; the sixteenth changes nothing and emits nothing.
TEST_F(StartTest, ArrowsStopAtFiveAndAtOneHundredAndReportOnlyChanges) {
  QSignalSpy clicks(Form().UpDown1, &UpDown::Click);
  for (int i = 0; i < 15; ++i) QTest::mouseClick(Form().UpDown1->LeftArrow(), Qt::LeftButton);
  EXPECT_EQ(Form().NSos->text(), QStringLiteral("S=5"));
  EXPECT_EQ(clicks.count(), 15);
  QTest::mouseClick(Form().UpDown1->LeftArrow(), Qt::LeftButton);
  EXPECT_EQ(Form().NSos->text(), QStringLiteral("S=5"));
  EXPECT_EQ(clicks.count(), 15);

  QTest::mouseClick(Form().UpDown1->RightArrow(), Qt::LeftButton);
  EXPECT_EQ(Form().NSos->text(), QStringLiteral("S=6"));
  for (int i = 0; i < 100; ++i) QTest::mouseClick(Form().UpDown1->RightArrow(), Qt::LeftButton);
  EXPECT_EQ(Form().NSos->text(), QStringLiteral("S=100"));
  EXPECT_EQ(Form().UpDown1->Position(), 100);
  // The first right click and 94 of the next hundred make the 95 steps from 5 to 100; the last six
  // find the limit and emit no signal.
  EXPECT_EQ(clicks.count(), 15 + 95);
}

TEST_F(StartTest, HoldingAnArrowRepeatsIt) {
  QToolButton* left = Form().UpDown1->LeftArrow();
  EXPECT_TRUE(left->autoRepeat());
  QTest::mousePress(left, Qt::LeftButton);
  // One click would give 19, so reaching 17 takes repeats while the button stays pressed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form().UpDown1->Position() <= 17; }, kGenerousWaitMs));
  QTest::mouseRelease(left, Qt::LeftButton);
  EXPECT_LE(Form().UpDown1->Position(), 17);
  // The repeats may have gone below 17 before the release, so the label is compared with the
  // position reached, not with a fixed number.
  EXPECT_EQ(Form().NSos->text(), QStringLiteral("S=") + QString::number(Form().UpDown1->Position()));
}

// The hint shown over a control, once the pointer has rested there for `rest` milliseconds.
QString HintAfter(QWidget* control, int rest) {
  QTest::mouseMove(control, control->rect().center());
  QTest::qWait(rest);
  // An empty string stands for no hint, so the text of a tooltip already hidden is not taken for a
  // current one.
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(StartTest, HintsComeAfterAPauseAndFollowOnQuickly) {
  // A bare spot: x = 5 is left of the controls, which begin at 8, and y = 400 is below the scheme,
  // which ends at 136 + 257 = 393. From there the move onto the button is a fresh arrival.
  QTest::mouseMove(Form().widget(), QPoint(5, 400));
  // Not before the pause is over, and then the control's hint.
  EXPECT_EQ(HintAtTimer(Form().OpenButton, Form().OpenButton->rect().center(),
                        HintController::kPause - HintController::kShortPause),
            QString());
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, kGenerousWaitMs));
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Прочесть исходную картинку"));
  // Straight on to another control while a hint is up: the next one comes after the short
  // pause, well before a full one.
  EXPECT_EQ(HintAtTimer(Form().NSos, Form().NSos->rect().center(), HintController::kPause),
            QStringLiteral("Сколько обводить"));
  // A hint lasts its time (Qt's own timer for it may fire a little early), then stays away.
  QTest::mouseMove(Form().widget(), QPoint(5, 400));
  // Without a rest here the next hint could still count as following on from the last one.
  QTest::qWait(HintController::kPause);
  QTest::mouseMove(Form().OpenButton, Form().OpenButton->rect().center());
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, kGenerousWaitMs));
  // The clock starts once the hint is seen, a little after it appeared, which also shortens the
  // measured time; hence the lower limit of nine tenths.
  QElapsedTimer shown;
  shown.start();
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2 * HintController::kShowTime));
  EXPECT_GE(shown.elapsed(), HintController::kShowTime * 9 / 10);
  // The pointer still rests on the button, so this shows that the hint does not return by itself.
  QTest::qWait(HintController::kPause * 2);
  EXPECT_FALSE(QToolTip::isVisible());
}

// The two are silent for different reasons: the outline button has a hint but is disabled, while
// the help button is enabled and has none.
TEST_F(StartTest, DisabledButtonsAndTheHelpButtonShowNoHint) {
  for (QWidget* control : std::vector<QWidget*>{Form().PreoButton, Form().HelpButton}) {
    SCOPED_TRACE(control->objectName().toStdString());
    QTest::mouseMove(Form().widget(), QPoint(5, 400));
    EXPECT_EQ(HintAfter(control, HintController::kPause * 2), QString());
  }
}

// One character from U+0400 to U+04FF is enough, so a text mixing Latin and Russian passes and
// "Cancel" does not.
bool HasCyrillic(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() < 0x500; });
}

// An English locale while it lives; afterwards the locale and Qt's own texts as they were.
class EnglishLocale {
 public:
  EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  ~EnglishLocale() {
    QLocale::setDefault(previous_);
    // findChildren() returns a list of its own, so deleting the translators does not disturb the
    // loop. It finds those that have the application as an ancestor.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }
  EnglishLocale(const EnglishLocale&) = delete;
  EnglishLocale& operator=(const EnglishLocale&) = delete;

 private:
  // Default-constructed before the constructor's body runs, so it holds the default locale from
  // before the switch to English.
  QLocale previous_;
};

TEST(QtTexts, QtsOwnDialogTextsAreRussianWhateverTheLocale) {
  // Has to come before SetUpApplication(), so that the translations are set up under an English
  // default. Being declared first, it is destroyed last, after the dialog.
  const EnglishLocale english;
  SetUpApplication(*qApp);
  const std::unique_ptr<PictureDialog> dialog(MakeOpenDialog(nullptr));
  EXPECT_TRUE(HasCyrillic(dialog->windowTitle())) << dialog->windowTitle().toStdString();
  const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(buttons.isEmpty());
  for (const QPushButton* button : buttons) EXPECT_TRUE(HasCyrillic(button->text())) << button->text().toStdString();
}

}  // namespace
}  // namespace kanvik::test
