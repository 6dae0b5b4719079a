#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "app/table_view.h"
#include "chart/legend.h"
#include "form_fixture.h"

namespace kanvik::test {
namespace {

const QString kFlower = QStringLiteral(KANVIK_SAMPLES_DIR "/flower.bmp");

// Opens the entry menu over a table position, as a right click does; its «Ткань» item.
QAction* ClothItemAt(TMainForm& form, QPoint position) {
  QTest::mousePress(form.TABimage, Qt::RightButton, {}, position);
  QTest::mouseRelease(form.TABimage, Qt::RightButton, {}, position);
  EXPECT_TRUE(form.EntryMenu()->isVisible());
  auto* item = form.EntryMenu()->findChild<QAction*>(QStringLiteral("ClothItem"));
  form.EntryMenu()->hide();
  return item;
}

using ClothMenuTest = FormTest;

// The flower's white (entry 2) is the cloth; its purple (entry 0) shows the blank but is stitched.
TEST_F(ClothMenuTest, TheEntryMenuMarksAndUnmarksTheClothAndOnlyTheThreadOutputsFollow) {
  OpenThroughDialog(kFlower);
  const Shown before = WhatIsShown();
  ASSERT_EQ(TheEngine().GetPattern().ClothEntry(), 2);

  QAction* white = ClothItemAt(Form(), {63, 20});
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->text(), QStringLiteral("Ткань"));
  EXPECT_TRUE(white->isChecked());
  white->trigger();  // unmarked: every colour is stitched, the white in its nearest thread
  EXPECT_EQ(TheEngine().GetPattern().ClothEntry(), -1);
  EXPECT_NE(LegendCsv(TheEngine().GetPattern(), {}).find("\r\n2,2,B5200,"), std::string::npos);

  QAction* purple = ClothItemAt(Form(), {13, 20});
  EXPECT_FALSE(purple->isChecked());
  purple->trigger();
  const Pattern& pattern = TheEngine().GetPattern();
  EXPECT_EQ(pattern.ClothEntry(), 0);
  EXPECT_EQ(pattern.ClothColour(), pattern.model.palette[0]);
  EXPECT_NE(LegendCsv(pattern, {}).find("\r\n0,0,,,"), std::string::npos) << "the purple is bare cloth now";
  EXPECT_TRUE(WhatIsShown() == before) << "the scheme and the table show the picture as it is";
}

}  // namespace
}  // namespace kanvik::test
