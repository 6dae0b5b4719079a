/*
 * Checks which threads the photo dialog lets into a pattern, first through the choice of cloth and
 * then through a list of threads read from a file. Both tests give the same small drawing to a
 * PhotoDialog, change one control and take the pattern from ResultPattern(), which ThreadNumbers()
 * boils down to the numbers in use. The modal windows that the list brings up are answered by a
 * ModalDriver, so its answers are queued before the step that opens them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "app/photo_dialog.h"
#include "modal_driver.h"
#include "raster/colour.h"
#include "support/ascii_image.h"
#include "threads/thread_range.h"

namespace kanvik::test {
namespace {

// A drawing on a white ground: a red disc, a blue bar and a soft pink rim.
Picture Drawing() {
  Picture picture{120, 80, {}};
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      // Squared distance from the disc's centre at (40, 40). The disc is tested first, so the rim
      // gets just 600 to 699: (64, 40) gives 576 and is red, (65, 40) gives 625 and is pink.
      const int d2 = (x - 40) * (x - 40) + (y - 40) * (y - 40);
      Colour colour = kWhite;
      if (d2 < 600)
        colour = MakeColour(200, 30, 40);
      else if (x > 80 && x < 110 && y > 20 && y < 70)
        colour = MakeColour(30, 90, 200);
      else if (d2 < 700)
        colour = MakeColour(230, 150, 150);
      picture.pixels.push_back(colour);
    }
  return picture;
}

// The thread numbers a pattern names, and whether any entry that shows the blank is stitched.
std::set<std::string> ThreadNumbers(const Pattern& pattern) {
  std::set<std::string> numbers;
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const auto& thread = pattern.threads[static_cast<std::size_t>(entry)];
    // An entry counts only if it has both cells and a thread, so a colour left in the palette but
    // not stitched adds no number.
    if (cells[static_cast<std::size_t>(entry)] > 0 && thread) numbers.insert(thread->number);
  }
  return numbers;
}

int ClothIndex(const QComboBox* box, const QString& text) { return box->findText(text); }

void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  // Qt emits activated only when a user picks an item, not on setCurrentIndex, so a slot connected
  // to it needs this emit to run.
  emit box->activated(index);
}

TEST(PhotoDialogThreads, TheClothIsLeftUnstitchedUnlessNoneIsChosen) {
  PhotoDialog dialog(IntakePicture(Drawing()), PhotoSettings{});
  ASSERT_EQ(dialog.ClothBox->currentText(), QStringLiteral("белая"));
  const Pattern onWhite = dialog.ResultPattern();
  ASSERT_EQ(onWhite.ClothColour(), kWhite);
  // Must stop the test here: the entry is -1 when there is no cloth, and the next line uses it as
  // an index.
  ASSERT_GE(onWhite.ClothEntry(), 0);
  EXPECT_EQ(onWhite.model.palette[static_cast<std::size_t>(onWhite.ClothEntry())], kWhite);
  EXPECT_FALSE(ThreadNumbers(onWhite).contains("B5200"));

  Choose(dialog.ClothBox, ClothIndex(dialog.ClothBox, QStringLiteral("нет")));
  const Pattern allOver = dialog.ResultPattern();
  EXPECT_EQ(allOver.ClothEntry(), -1);
  EXPECT_TRUE(ThreadNumbers(allOver).contains("B5200"));
  EXPECT_EQ(allOver.CellsPerEntry()[static_cast<std::size_t>(allOver.symbols.EntryShowing(kBlankSymbol))], 0)
      << "no stitched colour shows the blank";
  EXPECT_FALSE(dialog.Settings().cloth);

  Choose(dialog.ClothBox, ClothIndex(dialog.ClothBox, QStringLiteral("кремовая")));
  EXPECT_TRUE(dialog.Settings().cloth);
  EXPECT_NE(*dialog.Settings().cloth, kWhite);
}

TEST(PhotoDialogThreads, OnlyMyThreadsLimitsTheChoiceAndIsRemembered) {
  QTemporaryDir folder;
  const QString stash = folder.filePath(QStringLiteral("mine.txt"));
  const QString bad = folder.filePath(QStringLiteral("bad.txt"));
  for (const auto& [name, text] : {std::pair{stash, "# mine\n310\nDMC 321\n  797 \n"}, std::pair{bad, "310\n9999\n"}}) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  ModalDriver driver;
  PhotoDialog dialog(IntakePicture(Drawing()), PhotoSettings{});
  dialog.show();

  // Checking the box opens the file dialog and then the message inside setChecked, so both answers
  // must be waiting. One unknown number, 9999, is enough to refuse the list although 310 is known.
  driver.Then(ChooseFile(bad));
  driver.Then(PressKey(Qt::Key_Return));
  dialog.StashCheck->setChecked(true);
  ASSERT_EQ(driver.Seen().size(), 2u);
  EXPECT_EQ(driver.Seen().back().text, QStringLiteral("Таких ниток нет: 9999."));
  EXPECT_FALSE(dialog.StashCheck->isChecked());

  driver.Then(ChooseFile(stash));
  dialog.StashCheck->setChecked(true);
  EXPECT_TRUE(dialog.StashCheck->isChecked());
  const std::set<std::string> allowed = {"310", "321", "797"};
  for (const std::string& number : ThreadNumbers(dialog.ResultPattern())) EXPECT_TRUE(allowed.contains(number)) << number;
  const PhotoSettings remembered = dialog.Settings();
  EXPECT_EQ(remembered.stash.size(), 3u);
  EXPECT_EQ(remembered.stashFile, stash);

  // A dialog started from the remembered settings keeps the list; unchecking takes every thread.
  PhotoDialog again(IntakePicture(Drawing()), remembered);
  EXPECT_TRUE(again.StashCheck->isChecked());
  again.StashCheck->setChecked(false);
  EXPECT_TRUE(again.Settings().stash.empty());
  EXPECT_EQ(driver.Unexpected(), 0);
}

}  // namespace
}  // namespace kanvik::test
