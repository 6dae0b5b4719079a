// The message boxes: the full-stop rule, the title taken from the program file's name, and the
// application-wide cursor.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "app/app_cursor.h"
#include "app/message_boxes.h"

namespace kanvik::test {
namespace {

TEST(ErrorBox, AddsAFullStopOnlyAfterACharacterSortingAfterIt) {
  struct Case {
    QString message;
    QString shown;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("Stream read error"), QStringLiteral("Stream read error.")},
      {QStringLiteral("Range check error 7"), QStringLiteral("Range check error 7.")},
      {QStringLiteral("Why?"), QStringLiteral("Why?.")},
      {QStringLiteral("Картинка больше 500 x 500 пикселов"), QStringLiteral("Картинка больше 500 x 500 пикселов.")},
      {QStringLiteral("Unknown picture file extension (.)"), QStringLiteral("Unknown picture file extension (.)")},
      {QStringLiteral("Ends in a stop."), QStringLiteral("Ends in a stop.")},
      {QStringLiteral("Ends in a dash -"), QStringLiteral("Ends in a dash -")},
      {QStringLiteral("Ends in a slash /"), QStringLiteral("Ends in a slash /.")},
      {QString(), QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message.toStdString();
}

TEST(ErrorBox, TitleIsTheProgramFileNameUpToItsFirstDotWithTheRestInLowerCase) {
  EXPECT_EQ(ApplicationTitle(QStringLiteral("/usr/bin/kanvik")), QStringLiteral("kanvik"));
  EXPECT_EQ(ApplicationTitle(QStringLiteral("/opt/KANVIK.EXE")), QStringLiteral("Kanvik"));
  EXPECT_EQ(ApplicationTitle(QStringLiteral("kanVik.old.exe")), QStringLiteral("kanvik"));
  EXPECT_EQ(ApplicationTitle(QStringLiteral("/a.b/Prog")), QStringLiteral("Prog"));
}

TEST(ApplicationCursor, OverridesEveryControlUntilTheDefaultComesBack) {
  {
    ApplicationCursor cursor;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    cursor.Set(Cursor::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    cursor.Set(Cursor::Drag);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    cursor.Set(Cursor::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    cursor.Set(Cursor::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    cursor.Set(Cursor::Drag);
  }
  // Going away, it gives the controls their own cursors back.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kanvik::test
