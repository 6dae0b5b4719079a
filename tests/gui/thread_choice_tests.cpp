/*
 * Checks that a thread picked by hand for a table entry replaces the automatic one in the pattern
 * and the legend, and that the dialog offering it lists and searches correctly. The window test
 * goes from a right click to the entry's menu, triggers its action and lets a callback answer the
 * modal dialog, then reads the engine's pattern back. The other test builds the dialog directly,
 * without a window or an engine.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include "app/table_view.h"
#include "app/thread_dialog.h"
#include "chart/legend.h"
#include "form_fixture.h"
#include "threads/entry_threads.h"
#include "threads/thread_range.h"

namespace kanvik::test {
namespace {

const QString kFlower = QStringLiteral(KANVIK_SAMPLES_DIR "/flower.bmp");

// Types into the thread dialog's search field and accepts what it then selects.
Answer SearchAndAccept(const QString& text) {
  // The text is captured by value because the callback runs after this function has returned, once
  // the dialog is up.
  return [text](QWidget* modal) {
    auto* dialog = qobject_cast<ThreadDialog*>(modal);
    // A failed assertion leaves only this callback, not the test that supplied it.
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->SearchEdit, text);
    dialog->accept();
  };
}

// Empty when the entry has no thread. The result is a copy, so it can be compared after the
// pattern changes.
std::optional<PatternThread> ThreadOf(const Engine& engine, int entry) {
  return engine.GetPattern().threads[static_cast<std::size_t>(entry)];
}

using ThreadChoiceTest = FormTest;

TEST_F(ThreadChoiceTest, ARightClickOnAnEntryChoosesItsThreadAndOnlyTheThreadOutputsFollow) {
  OpenThroughDialog(kFlower);
  const Shown before = WhatIsShown();
  const std::optional<PatternThread> nearest = ThreadOf(TheEngine(), 1);
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->source, ThreadSource::Nearest);

  // A right click over entry 1 picks it up and drops it on itself (no swap), then offers its menu.
  QTest::mousePress(Form().TABimage, Qt::RightButton, {}, {38, 20});
  QTest::mouseRelease(Form().TABimage, Qt::RightButton, {}, {38, 20});
  ASSERT_TRUE(Form().EntryMenu()->isVisible());
  // Relies on the thread choice being the menu's first action. The pointer is triggered again
  // later, after the menu is hidden.
  QAction* choose = Form().EntryMenu()->actions().front();
  EXPECT_EQ(choose->text(), QStringLiteral("Выбрать нитку…"));
  Form().EntryMenu()->hide();
  EXPECT_EQ(TheEngine().DragSource(), -1);

  DoAndAnswer([choose] { choose->trigger(); }, {SearchAndAccept(QStringLiteral("321"))});
  EXPECT_EQ(Seen().back().title, QStringLiteral("Выбрать нитку"));
  const std::optional<PatternThread> chosen = ThreadOf(TheEngine(), 1);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->number, "321");
  EXPECT_EQ(chosen->source, ThreadSource::Hand);
  // The distance is still worked out for a hand choice, and 321 is no exact match for this entry's
  // colour.
  EXPECT_GT(chosen->deltaE, 0.0);
  // The legend follows; the scheme and the table still show the picture's colours.
  EXPECT_NE(LegendCsv(TheEngine().GetPattern(), {}).find("\r\n1,1,321,Red,"), std::string::npos);
  EXPECT_TRUE(WhatIsShown() == before);

  // Cancelling changes nothing; a new picture clears the choice.
  DoAndAnswer([choose] { choose->trigger(); }, {CancelDialog()});
  EXPECT_EQ(ThreadOf(TheEngine(), 1), chosen);
  OpenThroughDialog(kFlower);
  // Even reopening the same file brings back the automatic thread.
  EXPECT_EQ(ThreadOf(TheEngine(), 1), nearest);
}

TEST(ThreadDialog, ListsTheTenNearestFirstThenEveryThreadAndSearchesBoth) {
  const ThreadRange& dmc = DmcRange();
  const Colour red = MakeColour(200, 30, 50);
  const std::vector<ThreadMatch> nearest = NearestThreads(dmc, red);
  ASSERT_EQ(nearest.size(), 10U);
  EXPECT_EQ(nearest.front().thread, dmc.Nearest(red).thread);
  // Starts at 1 to compare each match with the one before; equal distances are allowed.
  for (std::size_t i = 1; i < nearest.size(); ++i) EXPECT_LE(nearest[i - 1].deltaE, nearest[i].deltaE);

  ThreadDialog dialog(dmc, red, dmc.Find("310"));
  // Ten nearest rows, one further row, then one per thread of the range, so a near thread appears
  // twice.
  EXPECT_EQ(dialog.ThreadList->count(), static_cast<int>(10 + 1 + dmc.Threads().size()));
  EXPECT_TRUE(dialog.ThreadList->item(0)->text().contains(QStringLiteral("ΔE")));
  EXPECT_EQ(dialog.ThreadList->currentItem()->text(), QStringLiteral("DMC 310 Black"));
  QTest::keyClicks(dialog.SearchEdit, QStringLiteral("ecru"));
  int shown = 0;
  // Searching hides rows without removing them, so count() stays the same and visible rows must be
  // counted.
  for (int row = 0; row < dialog.ThreadList->count(); ++row) shown += dialog.ThreadList->item(row)->isHidden() ? 0 : 1;
  EXPECT_GE(shown, 1);
  EXPECT_TRUE(dialog.ThreadList->currentItem()->text().contains(QStringLiteral("Ecru"), Qt::CaseInsensitive));
  dialog.accept();
  // Typing alone moved the selection from 310, so accepting without a click returns the match.
  EXPECT_EQ(dialog.Chosen(), dmc.Find("Ecru"));
}

}  // namespace
}  // namespace kanvik::test
