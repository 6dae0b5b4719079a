// The message boxes: the full-stop rule, the title taken from the program file's name, and the
// application-wide cursor.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "app/app_cursor.h"
#include "app/message_boxes.h"
#include "app/system_reasons.h"
#include "app/window_texts.h"
#include "formats/picture_limits.h"
#include "raster/error.h"
#include "raster/over_limit.h"
#include "scheme/picture_model.h"

namespace kanvik::test {
namespace {

// The last character is compared with the full stop, U+002E, by its code. The dash (U+002D) and
// the closing bracket (U+0029) sort before it and get none, while the slash (U+002F), just after
// it, gets one, as do digits, letters and the question mark. An empty message stays empty.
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

TEST(ErrorBox, TheSystemsReasonsAreGivenInRussianAndAnUnknownOneAsItIs) {
  const std::vector<std::pair<int, QString>> known = {
      {ENOENT, QStringLiteral("Нет такого файла")},    {ENOSPC, QStringLiteral("Нет места на диске")},
      {EISDIR, QStringLiteral("Это папка")},           {EACCES, QStringLiteral("Нет доступа")},
      {EROFS, QStringLiteral("Диск только для чтения")}, {EDQUOT, QStringLiteral("Превышена квота на диске")},
  };
  for (const auto& [number, russian] : known)
    EXPECT_EQ(RussianReason(std::generic_category().message(number)), russian) << number;
  EXPECT_EQ(RussianReason("Not a regular file"), QStringLiteral("Это не обычный файл"));
  EXPECT_EQ(RussianReason("Something new"), QStringLiteral("Something new"));
}

// Three outcomes: an Error with a reason gives the file, a line break and the translated reason;
// an Error without one gives the file alone; an exception of another type gives nothing, even
// though a file name was passed.
TEST(ErrorBox, DetailsNameTheFileAndTheReasonWhereTheSystemGaveOne) {
  const Error withReason("Cannot create file /x/a.bmp", std::generic_category().message(ENOSPC));
  EXPECT_EQ(FailureDetails(withReason, QStringLiteral("/x/a.bmp")), QStringLiteral("/x/a.bmp\nНет места на диске"));
  EXPECT_EQ(FailureDetails(Error("Bitmap image is not valid"), QStringLiteral("/x/a.bmp")), QStringLiteral("/x/a.bmp"));
  EXPECT_EQ(FailureDetails(std::runtime_error("other"), QStringLiteral("/x/a.bmp")), QString());
}

// The same messages are kept as constants in two places. The contents are compared, not the
// pointers, so a change to one side alone fails here.
TEST(WindowTexts, TheCataloguesCopiesOfTheLibrariesMessagesAreTheirsExactly) {
  EXPECT_STREQ(texts::kTooManyColours, kTooManyColoursMessage);
  EXPECT_STREQ(texts::kPictureTooLarge, kPictureTooLargeMessage);
  EXPECT_STREQ(texts::kPhotoTooLarge, kPhotoTooLargeMessage);
  // With no translation loaded a text is its source.
  EXPECT_EQ(Tr(texts::kWindowTitle), QStringLiteral("        Канвик"));
}

TEST(ErrorBox, TitleIsTheProgramFileNameUpToItsFirstDotWithTheRestInLowerCase) {
  EXPECT_EQ(ApplicationTitle(QStringLiteral("/usr/bin/kanvik")), QStringLiteral("kanvik"));
  EXPECT_EQ(ApplicationTitle(QStringLiteral("/opt/KANVIK.EXE")), QStringLiteral("Kanvik"));
  // The cut is at the first dot, so "old" goes too, and only the first letter keeps its case.
  EXPECT_EQ(ApplicationTitle(QStringLiteral("kanVik.old.exe")), QStringLiteral("kanvik"));
  // The folder must be taken off before the dot is looked for, or the dot in "a.b" would end the
  // name early.
  EXPECT_EQ(ApplicationTitle(QStringLiteral("/a.b/Prog")), QStringLiteral("Prog"));
}

// Qt keeps override cursors on a stack. Hourglass, Drag and then a single Default must leave none,
// so Set has to replace the current override, not pile another on top.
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
    // A second Default in a row has nothing to restore and must change nothing.
    cursor.Set(Cursor::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Leaves an override in force at the end of the block, so that the destructor has something to
    // undo.
    cursor.Set(Cursor::Drag);
  }
  // Going away, it gives the controls their own cursors back.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kanvik::test
