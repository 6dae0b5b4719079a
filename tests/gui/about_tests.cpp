// The About window: hidden at start, shown and brought to the front by the help button,
// never reset, only hidden by closing, and it does not hold the program open; each line of its
// text fits on one row of the box.
#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "app/about_form.h"
#include "app/fonts.h"
#include "app/help_text.h"
#include "form_fixture.h"

namespace kanvik::test {
namespace {

// The base constructor has already shown the main window when SetAbout hands it the address of
// about_. The base part, which owns that window, is destroyed after about_, so a test must not
// press help once its body has ended.
class AboutTest : public FormTest {
 protected:
  AboutTest() { Form().SetAbout(&about_); }
  void PressHelp() { QTest::mouseClick(Form().HelpButton, Qt::LeftButton); }
  TAbout about_;
};

TEST_F(AboutTest, HiddenAtStartThenShownAtItsPlaceWithTheTextFromTheTop) {
  EXPECT_FALSE(about_.isVisible());
  PressHelp();
  // Waiting for the window to be active, not just shown, matters for the focus check below: a
  // widget has the keyboard focus only in the active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about_, kGenerousWaitMs));
  EXPECT_EQ(about_.windowTitle(), QStringLiteral("О программе"));
  EXPECT_EQ(about_.frameGeometry().topLeft(), QPoint(148, 16));
  EXPECT_EQ(about_.size(), QSize(350, 360));
  // Equal minimum and maximum sizes are how Qt holds a window at one size, here 350 x 360.
  EXPECT_EQ(about_.minimumSize(), about_.maximumSize());
  const Qt::WindowFlags flags = about_.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(about_.windowIcon().isNull());
  // Qt quits when the last window with this attribute closes, so with it off an open About window
  // does not count.
  EXPECT_FALSE(about_.testAttribute(Qt::WA_QuitOnClose));

  QPlainTextEdit* help = about_.Help;
  EXPECT_EQ(help->geometry(), QRect(8, 8, 337, 337));
  EXPECT_EQ(help->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(help->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(help->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  // The box takes typing, which the next test relies on to leave a mark in the text.
  EXPECT_FALSE(help->isReadOnly());
  EXPECT_TRUE(help->tabChangesFocus());
  EXPECT_TRUE(help->hasFocus());
  EXPECT_EQ(help->toPlainText(), HelpText());
  EXPECT_EQ(help->textCursor().position(), 0);
  EXPECT_EQ(help->verticalScrollBar()->value(), 0);
}

// Changes the text, the caret and the scroll position, then brings the window back in two ways,
// from behind the main window and after closing, and expects all three as they were left.
TEST_F(AboutTest, PressingHelpAgainBringsTheSameWindowBackUnchanged) {
  PressHelp();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about_, kGenerousWaitMs));
  QPlainTextEdit* help = about_.Help;
  // The caret starts at 0, so the typed word lands before the first line; the startsWith check
  // below confirms that the typing arrived.
  QTest::keyClicks(help, QStringLiteral("Note "));
  help->verticalScrollBar()->setValue(help->verticalScrollBar()->maximum() / 2);
  const QString text = help->toPlainText();
  const int caret = help->textCursor().position();
  const int scroll = help->verticalScrollBar()->value();

  // The main window has to be in front first, or the second press could pass with About merely
  // staying active.
  Form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kGenerousWaitMs));
  PressHelp();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&about_, kGenerousWaitMs));
  about_.close();
  EXPECT_FALSE(about_.isVisible());
  PressHelp();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&about_, kGenerousWaitMs));

  EXPECT_TRUE(text.startsWith(QStringLiteral("Note Программа подготовки")));
  EXPECT_EQ(help->toPlainText(), text);
  EXPECT_EQ(help->textCursor().position(), caret);
  EXPECT_EQ(help->verticalScrollBar()->value(), scroll);
  // The cast gives null for a window of another class, so each TAbout adds one. A total of 1 shows
  // that the presses made no second window.
  int aboutWindows = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) aboutWindows += qobject_cast<TAbout*>(widget) != nullptr;
  EXPECT_EQ(aboutWindows, 1);
}

TEST_F(AboutTest, F1ShowsTheHelpAndEscapeHidesIt) {
  Form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kGenerousWaitMs));
  QTest::keyClick(&Form(), Qt::Key_F1);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about_, kGenerousWaitMs));
  // The key goes to the text box, which has the focus, so Escape must work from there and not only
  // on the window itself.
  QTest::keyClick(about_.Help, Qt::Key_Escape);
  EXPECT_FALSE(about_.isVisible());
  EXPECT_EQ(about_.Help->toPlainText(), HelpText());
  // The help button has no caption or hint added for the key.
  EXPECT_EQ(Form().HelpButton->text(), QStringLiteral("?"));
  EXPECT_EQ(Form().HelpButton->toolTip(), QString());
}

// Guards tabChangesFocus: without it a text box that can be edited would insert the tab character.
TEST_F(AboutTest, TabMovesNoTabIntoTheText) {
  PressHelp();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about_, kGenerousWaitMs));
  QTest::keyClick(about_.Help, Qt::Key_Tab);
  EXPECT_FALSE(about_.Help->toPlainText().contains(u'\t'));
}

TEST_F(AboutTest, EachLineOfTheHelpTextFitsOnOneRowOfTheBox) {
  PressHelp();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about_, kGenerousWaitMs));
  const QPlainTextEdit* help = about_.Help;
  EXPECT_EQ(help->font().pixelSize(), 11);
  EXPECT_EQ(help->font(), about_.font());
  const QFontMetrics metrics(help->font());
  // The viewport already leaves out the frame and the scroll bar; the document margin is taken off
  // once for each side.
  const int width = help->viewport()->width() - static_cast<int>(2 * help->document()->documentMargin());
  QAbstractTextDocumentLayout* layout = help->document()->documentLayout();
  for (QTextBlock block = help->document()->begin(); block.isValid(); block = block.next()) {
    SCOPED_TRACE(block.text().toStdString());
    // Two checks on one line: its measured width against the room, then the rows the layout really
    // made. The row count means something only after blockBoundingRect has laid the block out.
    EXPECT_LE(metrics.horizontalAdvance(block.text()), width);
    layout->blockBoundingRect(block);  // lays the block out
    EXPECT_EQ(block.layout()->lineCount(), 1);
  }
}

TEST(HelpFont, IsNarrowedOnlyAsFarAsTheWidestLineNeeds) {
  const QFont windowFont = WindowFont(11);
  const QStringList lines = {QStringLiteral("короткая строка"),
                             QStringLiteral("размером не более 500 x 500 пикселов и не более 32 цветов. ")};
  // The second line is the wider one, so its unnarrowed width is the exact limit at which the font
  // must come back unchanged.
  const int natural = QFontMetrics(windowFont).horizontalAdvance(lines[1]);
  EXPECT_EQ(NarrowedToFit(windowFont, lines, natural), windowFont);
  const QFont narrowed = NarrowedToFit(windowFont, lines, natural * 9 / 10);
  EXPECT_LE(QFontMetrics(narrowed).horizontalAdvance(lines[1]), natural * 9 / 10);
  // The lower bound catches a font narrowed too far. With a natural width of 300 the limit is 270,
  // and a result from 241 to 270 passes.
  EXPECT_GT(QFontMetrics(narrowed).horizontalAdvance(lines[1]), natural * 8 / 10);
  // The height stays the same; only the width of the letters may give way.
  EXPECT_EQ(narrowed.pixelSize(), 11);
}

// Spaces at line ends are part of what is compared, so an editor that strips them from the help
// text breaks this test.
TEST(HelpText, KeepsItsLinesCharacterForCharacter) {
  const QStringList lines = HelpText().split(u'\n');
  // Every line ends with a break, so the last piece after the final break is empty.
  ASSERT_GT(lines.size(), 60);
  EXPECT_EQ(lines.back(), QString());
  EXPECT_EQ(lines[0], QStringLiteral("Программа подготовки схем для вышивки крестом "));
  EXPECT_EQ(lines[10], QStringLiteral("2)Запускаете программму, тискаете кнопочку \"Исходная\" и "));
  EXPECT_EQ(lines[21], QStringLiteral("изменить, см. стрелочки под кнопкой \"Сохранить\""));
  EXPECT_EQ(lines[35], QString());
  // The closing part is found by its text, so the section before it may grow or shrink. A missing
  // line gives -1, which the check below stops before it is used as an index.
  const qsizetype closing = lines.indexOf(QStringLiteral("И в завершение..."));
  ASSERT_GT(closing, 36);
  // The section on new versions lies between the usage part and the closing part.
  EXPECT_TRUE(lines.mid(36, closing - 36).join(u' ').contains(QStringLiteral("Новые версии")));
  EXPECT_EQ(lines[closing - 1], QString());
  EXPECT_EQ(lines[closing + 2], QStringLiteral(" "));
  EXPECT_EQ(lines[closing + 3], QStringLiteral("\"AS IS\"."));
  // With the empty piece after the final break, these make three empty pieces behind the last
  // sentence, so the text ends in exactly three line breaks.
  EXPECT_EQ(lines[lines.size() - 2], QString());
  EXPECT_EQ(lines[lines.size() - 3], QString());
  EXPECT_EQ(lines[lines.size() - 4], QStringLiteral("ИСКОЛОТЫЕ ПАЛЬЦЫ."));
}

}  // namespace
}  // namespace kanvik::test
