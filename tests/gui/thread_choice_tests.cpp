#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <set>

#include "app/photo_dialog.h"
#include "app/source_view.h"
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

// A photo stitched from the stash «Только мои нитки» names: the thread picker offers the
// same stash, checked, and a thread chosen there names the entry.
TEST_F(ThreadChoiceTest, AfterAPhotoFromMyThreadsThePickerOffersThemToo) {
  const QString stash = Path(QStringLiteral("mine.txt"));
  {
    QFile file(stash);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("310\n321\n797\n3845\n");
  }
  const QString photo = Path(QStringLiteral("photo.png"));
  ASSERT_TRUE(ToQImage(MakePicture(60, 40, [](int x, int y) {
                return MakeColour(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 6), 90);
              })).save(photo, "PNG"));
  const Answer fromMyThreads = [&stash](QWidget* modal) {
    auto* dialog = qobject_cast<PhotoDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Checking it asks for the list, in a dialog of its own; the driver answering this one
    // waits for it to end, so another answers that.
    ModalDriver nested;
    nested.Then(ChooseFile(stash));
    dialog->StashCheck->setChecked(true);
    EXPECT_EQ(nested.Unanswered(), 0);
    dialog->ColoursEdit->setValue(4);
    QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  };
  ClickAndAnswer(Form().OpenButton, {ChooseFile(photo), fromMyThreads});
  ASSERT_TRUE(TheEngine().PictureOpened());

  const ThreadRange& dmc = DmcRange();
  const std::set<int> mine = {dmc.Find("310"), dmc.Find("321"), dmc.Find("797"), dmc.Find("3845")};
  std::set<int> offered;
  bool onlyMine = false;
  const Answer pickTheLast = [&](QWidget* modal) {
    auto* dialog = qobject_cast<ThreadDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    onlyMine = dialog->StashCheck->isVisible() && dialog->StashCheck->isChecked();
    for (int row = 0; row < dialog->ThreadList->count(); ++row)
      if (const QVariant thread = dialog->ThreadList->item(row)->data(Qt::UserRole); thread.isValid())
        offered.insert(thread.toInt());
    dialog->ThreadList->setCurrentRow(dialog->ThreadList->count() - 1);
    dialog->accept();
  };
  // The first stitched entry, through its menu: entries of the upper band are 25 pixels apart.
  const Pattern& pattern = TheEngine().GetPattern();
  int entry = 0;
  while (pattern.CellsPerEntry()[static_cast<std::size_t>(entry)] == 0 || entry == pattern.ClothEntry()) ++entry;
  ASSERT_LT(entry, 16);
  const QPoint onEntry(13 + 25 * entry, 20);
  QTest::mousePress(Form().TABimage, Qt::RightButton, {}, onEntry);
  QTest::mouseRelease(Form().TABimage, Qt::RightButton, {}, onEntry);
  ASSERT_TRUE(Form().EntryMenu()->isVisible());
  QAction* choose = Form().EntryMenu()->actions().front();
  Form().EntryMenu()->hide();
  DoAndAnswer([choose] { choose->trigger(); }, {pickTheLast});
  EXPECT_TRUE(onlyMine);
  EXPECT_EQ(offered, mine);
  const std::optional<PatternThread> chosen = ThreadOf(TheEngine(), entry);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->number, "3845");  // the stash's last in the range's order
}

// The rows a search or a selection leaves shown.
int ShownRows(const QListWidget* list) {
  int shown = 0;
  for (int row = 0; row < list->count(); ++row) shown += list->item(row)->isHidden() ? 0 : 1;
  return shown;
}

// Shows the dialog as exec() would, so that the list has laid itself out and scrolled.
void ShowAndWait(ThreadDialog& dialog) {
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kGenerousWaitMs));
}

TEST(ThreadDialog, ListsTheTenNearestFirstThenEveryThreadAndSearchesBoth) {
  const ThreadRange& dmc = DmcRange();
  const Colour red = MakeColour(200, 30, 50);
  const std::vector<ThreadMatch> nearest = NearestThreads(ThreadSelection(dmc), red);
  ASSERT_EQ(nearest.size(), 10U);
  EXPECT_EQ(nearest.front().thread, dmc.Nearest(red).thread);
  for (std::size_t i = 1; i < nearest.size(); ++i) EXPECT_LE(nearest[i - 1].deltaE, nearest[i].deltaE);

  ThreadDialog dialog(dmc, red, dmc.Find("310"));
  EXPECT_FALSE(dialog.StashCheck->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.ThreadList->count(), static_cast<int>(10 + 1 + dmc.Threads().size()));
  EXPECT_TRUE(dialog.ThreadList->item(0)->text().contains(QStringLiteral("ΔE")));
  EXPECT_EQ(dialog.ThreadList->currentItem()->text(), QStringLiteral("DMC 310 Black"));
  QTest::keyClicks(dialog.SearchEdit, QStringLiteral("ecru"));
  EXPECT_GE(ShownRows(dialog.ThreadList), 1);
  EXPECT_TRUE(dialog.ThreadList->currentItem()->text().contains(QStringLiteral("Ecru"), Qt::CaseInsensitive));
  dialog.accept();
  EXPECT_EQ(dialog.Chosen(), dmc.Find("Ecru"));
}

// Whatever thread the entry has, the list opens at its top on the nearest ten; the entry's
// thread is selected among them when it is one of them.
TEST(ThreadDialog, OpensOnTheNearestTenWithTheEntrysThreadSelected) {
  const ThreadRange& dmc = DmcRange();
  const Colour red = MakeColour(200, 30, 50);
  const std::vector<ThreadMatch> nearest = NearestThreads(ThreadSelection(dmc), red);
  struct Case {
    int current;
    int selectedRow;
  };
  for (const Case& c : {Case{nearest[3].thread, 3}, Case{dmc.Find("310"), -1}, Case{-1, 0}}) {
    SCOPED_TRACE(c.current);
    ThreadDialog dialog(dmc, red, c.current);
    ShowAndWait(dialog);
    EXPECT_EQ(dialog.ThreadList->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(dialog.ThreadList->visualItemRect(dialog.ThreadList->item(9)).isEmpty());
    if (c.selectedRow >= 0) {
      EXPECT_EQ(dialog.ThreadList->currentRow(), c.selectedRow);
    }
    dialog.accept();
    EXPECT_EQ(dialog.Chosen(), c.current >= 0 ? c.current : nearest.front().thread);
  }
}

// With a stash set, the dialog offers the stash alone, nearest first, as the photo dialog's
// «Только мои нитки» does; unchecking it offers every thread and keeps the thread chosen.
TEST(ThreadDialog, WithAStashOffersOnlyMyThreadsUntilUnchecked) {
  const ThreadRange& dmc = DmcRange();
  const std::vector<int> stash = {dmc.Find("310"), dmc.Find("797"), dmc.Find("321"), dmc.Find("Ecru")};
  const Colour red = MakeColour(200, 30, 50);
  ThreadDialog dialog(dmc, red, -1, stash);
  EXPECT_TRUE(dialog.StashCheck->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.StashCheck->isChecked());
  EXPECT_EQ(dialog.StashCheck->text(), QStringLiteral("Только мои нитки (4)"));
  ASSERT_EQ(dialog.ThreadList->count(), 4 + 1 + 4);
  const std::vector<ThreadMatch> nearest = NearestThreads(ThreadSelection(dmc, stash), red);
  ASSERT_EQ(nearest.size(), 4U);
  EXPECT_EQ(nearest.front().thread, dmc.Find("321"));
  for (int row = 0; row < 4; ++row)
    EXPECT_EQ(dialog.ThreadList->item(row)->data(Qt::UserRole).toInt(), nearest[static_cast<std::size_t>(row)].thread);
  QTest::keyClicks(dialog.SearchEdit, QStringLiteral("blue"));
  EXPECT_EQ(ShownRows(dialog.ThreadList), 1);  // 797 Royal Blue, of the stash
  dialog.SearchEdit->clear();
  dialog.ThreadList->setCurrentRow(1);
  const int chosen = dialog.ThreadList->currentItem()->data(Qt::UserRole).toInt();

  dialog.StashCheck->setChecked(false);
  EXPECT_EQ(dialog.ThreadList->count(), static_cast<int>(10 + 1 + dmc.Threads().size()));
  EXPECT_EQ(dialog.ThreadList->currentItem()->data(Qt::UserRole).toInt(), chosen);
  dialog.StashCheck->setChecked(true);
  EXPECT_EQ(dialog.ThreadList->count(), 4 + 1 + 4);
  EXPECT_EQ(dialog.ThreadList->currentRow(), 1);
  dialog.accept();
  EXPECT_EQ(dialog.Chosen(), chosen);
}

// The selected thread's swatch is drawn in the thread's own colour, not blended with the
// selection's highlight.
TEST(ThreadDialog, DrawsTheSelectedSwatchInItsTrueColour) {
  const ThreadRange& dmc = DmcRange();
  for (const char* number : {"321", "797", "3845"}) {
    SCOPED_TRACE(number);
    const int thread = dmc.Find(number);
    ThreadDialog dialog(dmc, dmc.At(thread).colour, thread);
    ShowAndWait(dialog);
    QListWidget* list = dialog.ThreadList;
    ASSERT_TRUE(list->currentItem()->isSelected());
    const QImage shown = list->viewport()->grab().toImage();
    const QRect row = list->visualItemRect(list->currentItem());
    const Colour own = dmc.At(thread).colour;
    const QRgb colour = qRgb(RedOf(own), GreenOf(own), BlueOf(own));
    int trueColoured = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
      for (int x = row.left(); x < row.left() + 3 * list->iconSize().width(); ++x)
        trueColoured += shown.pixel(x, y) == colour ? 1 : 0;
    EXPECT_GE(trueColoured, list->iconSize().width() * list->iconSize().height());
  }
}

}  // namespace
}  // namespace kanvik::test
