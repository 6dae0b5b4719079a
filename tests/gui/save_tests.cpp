// The save flow: two questions in one dialog, every combination of cancelling and accepting,
// the question before the table replaces the scheme just written, and the files written,
// compared with the command-line tool's for the same actions.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <cctype>
#include <ostream>

#include "app/message_boxes.h"
#include "app/picture_dialog.h"
#include "app/up_down.h"
#include "form_fixture.h"

namespace kanvik::test {
namespace {

const QString kFlower = QStringLiteral(KANVIK_SAMPLES_DIR "/flower.bmp");

class SaveTest : public FormTest {
 protected:
  // The dialog opened here is recorded as Seen()[0], so in the tests below the modals of a save
  // are counted from index 1.
  void SetUp() override {
    OpenThroughDialog(kFlower);
    // No swaps or outlines are passed, so these references fit a save of the untouched picture; a
    // test that edits the table has to run the tool again with the same edits.
    ASSERT_EQ(RunCli({kFlower, QStringLiteral("--scheme"), Path(QStringLiteral("cli-scheme")),
                      QStringLiteral("--table"), Path(QStringLiteral("cli-table"))}),
              0);
    cliScheme_ = FileBytes(Path(QStringLiteral("cli-scheme")));
    cliTable_ = FileBytes(Path(QStringLiteral("cli-table")));
    // An empty reference would let a comparison pass against a file that was created but left
    // empty.
    ASSERT_FALSE(cliScheme_.isEmpty());
  }
  // The files of the scratch folder other than the tool's.
  QStringList Written() const {
    // Sorted by name, so an expected list has to be in that order too: colours.BMP stands before
    // scheme.BMP although the scheme is written first.
    QStringList names = QDir(Path(QString())).entryList(QDir::Files, QDir::Name);
    names.removeAll(QStringLiteral("cli-scheme"));
    names.removeAll(QStringLiteral("cli-table"));
    return names;
  }
  QByteArray cliScheme_;
  QByteArray cliTable_;
};

struct SaveCase {
  const char* what;
  const char* schemeName;  // nullptr: the first question is cancelled, and no second comes
  const char* tableName;   // nullptr: cancelled; "": the proposal accepted unchanged
  QStringList written;
  const char* schemeFile;  // the file that must hold the scheme, or nullptr
  const char* tableFile;
};

// GoogleTest finds this overload through the namespace of SaveCase and prints a failing case by
// its description; without it the value would appear as raw bytes.
void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.what; }

// The cases follow what becomes of a typed name: "scheme" turns into scheme.BMP, "scheme.ico" into
// scheme.ico.BMP because the other extension is not replaced, and "scheme.Bmp" stays as typed.
std::vector<SaveCase> SaveCases() {
  return {
      {"a cancelled scheme ends the save", nullptr, nullptr, {}, nullptr, nullptr},
      {"only the scheme", "scheme.bmp", nullptr, {QStringLiteral("scheme.bmp")}, "scheme.bmp", nullptr},
      {"both",
       "scheme.bmp",
       "table.bmp",
       {QStringLiteral("scheme.bmp"), QStringLiteral("table.bmp")},
       "scheme.bmp",
       "table.bmp"},
      {"a name without extension gets BMP",
       "scheme",
       "colours",
       {QStringLiteral("colours.BMP"), QStringLiteral("scheme.BMP")},
       "scheme.BMP",
       "colours.BMP"},
      {"another extension gets BMP after it",
       "scheme.ico",
       "table.wmf",
       {QStringLiteral("scheme.ico.BMP"), QStringLiteral("table.wmf.BMP")},
       "scheme.ico.BMP",
       "table.wmf.BMP"},
      {"BMP in any letter case is kept",
       "scheme.Bmp",
       "table.bmp",
       {QStringLiteral("scheme.Bmp"), QStringLiteral("table.bmp")},
       "scheme.Bmp",
       "table.bmp"},
  };
}

class SaveCaseTest : public SaveTest, public testing::WithParamInterface<SaveCase> {};

// Comparing the whole folder listing, not just the expected files, also catches a file that was
// written after a cancel or under a second name.
TEST_P(SaveCaseTest, WritesWhatWasAcceptedAsTheToolWould) {
  const SaveCase& c = GetParam();
  const auto path = [this](const char* name) { return Path(QString::fromLatin1(name)); };
  const auto answer = [&path](const char* name) -> Answer {
    if (name == nullptr) return CancelDialog();
    if (*name == '\0') return AcceptProposal();
    return ChooseFile(path(name));
  };
  std::vector<Answer> answers = {answer(c.schemeName)};
  // After a cancelled scheme no second dialog comes to take an answer.
  if (c.schemeName != nullptr) answers.push_back(answer(c.tableName));
  ClickAndAnswer(Form().SaveButton, std::move(answers));
  EXPECT_EQ(Written(), c.written);
  if (c.schemeFile != nullptr) {
    EXPECT_EQ(FileBytes(path(c.schemeFile)), cliScheme_);
  }
  if (c.tableFile != nullptr) {
    EXPECT_EQ(FileBytes(path(c.tableFile)), cliTable_);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveCaseTest, testing::ValuesIn(SaveCases()),
                         [](const testing::TestParamInfo<SaveCase>& info) {
                           // GoogleTest accepts letters, digits and underscores in these names and
                           // requires them to be unique, so "only the scheme" becomes
                           // only_the_scheme and two descriptions must not differ in punctuation
                           // alone.
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The second save accepts the proposal, which writes scheme.bmp again. No replace question comes,
// because this window wrote the file, and the count of five below depends on that.
TEST_F(SaveTest, OneDialogAsksForTheSchemeThenTheColoursAndProposesTheLastName) {
  const QString scheme = Path(QStringLiteral("scheme.bmp"));
  ClickAndAnswer(Form().SaveButton, {ChooseFile(scheme), CancelDialog()});
  ClickAndAnswer(Form().SaveButton, {AcceptProposal(), CancelDialog()});
  ASSERT_EQ(Seen().size(), 5u);  // the open dialog, then two questions twice
  const std::vector<QString> titles = {QStringLiteral("Сохранить схему"), QStringLiteral("Сохранить цвета"),
                                       QStringLiteral("Сохранить схему"), QStringLiteral("Сохранить цвета")};
  for (std::size_t i = 1; i < Seen().size(); ++i) {
    SCOPED_TRACE(i);
    const SeenModal& dialog = Seen()[i];
    EXPECT_EQ(dialog.title, titles[i - 1]);
    EXPECT_EQ(dialog.defaultSuffix, QStringLiteral("BMP"));
    EXPECT_EQ(dialog.acceptMode, QFileDialog::AcceptSave);
    // The file dialog itself stays silent about existing files; the program asks in a message box
    // of its own, whose wording the later tests check.
    EXPECT_FALSE(dialog.asksBeforeOverwriting);
    EXPECT_TRUE(dialog.qtOwnDialog);
    // Both saves write BMP files, whatever the name, so BMP is the one type offered.
    EXPECT_EQ(dialog.filters, QStringList{QStringLiteral("Bitmaps (*.bmp)")});
    EXPECT_EQ(dialog.selectedFilter, QStringLiteral("Bitmaps (*.bmp)"));
    if (i == 1) {
      // Before any name has been accepted the question starts in the picture's folder.
      EXPECT_EQ(dialog.directory, QFileInfo(kFlower).absolutePath());
      EXPECT_EQ(dialog.proposedName, QString());
      continue;
    }
    // Reached for dialogs 2 to 4: the colours question of the first save already proposes the name
    // just given to the scheme.
    EXPECT_EQ(dialog.directory, QFileInfo(scheme).absolutePath());
    EXPECT_EQ(dialog.proposedName, QStringLiteral("scheme.bmp"));
  }
}

TEST_F(SaveTest, CtrlSSavesAsTheButtonDoesAndCtrlOOpens) {
  // The file dialog of the open leaves the offscreen platform's active window unset.
  QApplication::setActiveWindow(&Form());
  // Key shortcuts reach an active window, so pressing the keys earlier could do nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form(), kGenerousWaitMs));
  const QString scheme = Path(QStringLiteral("scheme.bmp"));
  DoAndAnswer([this] { QTest::keySequence(&Form(), QKeySequence(Qt::CTRL | Qt::Key_S)); },
              {ChooseFile(scheme), CancelDialog()});
  EXPECT_EQ(FileBytes(scheme), cliScheme_);
  QApplication::setActiveWindow(&Form());
  DoAndAnswer([this] { QTest::keySequence(&Form(), QKeySequence(Qt::CTRL | Qt::Key_O)); }, {CancelDialog()});
  ASSERT_EQ(Seen().size(), 4u);
  EXPECT_EQ(Seen()[1].title, QStringLiteral("Сохранить схему"));
  EXPECT_EQ(Seen()[3].acceptMode, QFileDialog::AcceptOpen);
  EXPECT_EQ(Form().SaveButton->text(), QStringLiteral("Сохранить "));
  EXPECT_EQ(Form().OpenButton->text(), QStringLiteral("Исходная"));
}

// The table question proposes the name just accepted for the scheme; taking it asks first.
class TableOverSchemeTest : public SaveTest {
 protected:
  QString Question(const QString& fileName) const {
    return QStringLiteral("Файл %1 уже содержит схему. Заменить?").arg(fileName);
  }
  void ExpectQuestion(const SeenModal& box, const QString& fileName) {
    EXPECT_FALSE(box.fileDialog);
    EXPECT_EQ(box.text, Question(fileName));
    EXPECT_EQ(box.title, ApplicationTitle());
    // The buttons are compared in order, yes first; the tests with Enter show that the first
    // button is not the default.
    EXPECT_EQ(box.buttons, QStringList({QStringLiteral("Да"), QStringLiteral("Нет")}));
  }
  const QString same_ = Path(QStringLiteral("same.bmp"));
};

// The scheme is written before the colours are asked for, so refusing must leave it on disk. After
// the open dialog come 1 scheme, 2 colours, 3 question and Enter, 4 colours, 5 question and
// Escape, 6 colours cancelled.
TEST_F(TableOverSchemeTest, EnterOnTheQuestionKeepsTheSchemeAndAsksForTheTableAgain) {
  ClickAndAnswer(Form().SaveButton, {ChooseFile(same_), AcceptProposal(), PressKey(Qt::Key_Return), AcceptProposal(),
                                     PressKey(Qt::Key_Escape), CancelDialog()});
  ASSERT_EQ(Seen().size(), 7u);
  ExpectQuestion(Seen()[3], same_);
  EXPECT_EQ(Seen()[4].title, QStringLiteral("Сохранить цвета"));
  EXPECT_EQ(Seen()[4].proposedName, QStringLiteral("same.bmp"));
  ExpectQuestion(Seen()[5], same_);
  EXPECT_EQ(FileBytes(same_), cliScheme_);
  EXPECT_EQ(Written(), QStringList{QStringLiteral("same.bmp")});
}

TEST_F(TableOverSchemeTest, YesWritesTheTableOverTheScheme) {
  ClickAndAnswer(Form().SaveButton, {ChooseFile(same_), AcceptProposal(), ClickButton(QStringLiteral("Да"))});
  EXPECT_EQ(FileBytes(same_), cliTable_);
}

// The chosen path differs from the scheme's but leads to the same file, so comparing names would
// miss the overwrite. The question names the link as it was chosen, not its target.
TEST_F(TableOverSchemeTest, TheSameFileUnderAnotherNameAsksToo) {
  const QString link = Path(QStringLiteral("link.bmp"));
  ClickAndAnswer(Form().SaveButton, {ChooseFile(same_), CancelDialog()});
  ASSERT_TRUE(QFile::link(same_, link));
  ClickAndAnswer(Form().SaveButton, {ChooseFile(same_), ChooseFile(link), PressKey(Qt::Key_Escape), CancelDialog()});
  ASSERT_EQ(Seen().size(), 7u);
  ExpectQuestion(Seen()[5], link);
  EXPECT_EQ(FileBytes(same_), cliScheme_);
}

// The question about a scheme concerns the save in progress. Here that save wrote its scheme to
// other.bmp, and same.bmp is an older file of this window, so it is replaced silently.
TEST_F(TableOverSchemeTest, ASchemeWrittenInAnEarlierSaveIsReplacedWithoutAQuestion) {
  ClickAndAnswer(Form().SaveButton, {ChooseFile(same_), CancelDialog()});
  ClickAndAnswer(Form().SaveButton, {ChooseFile(Path(QStringLiteral("other.bmp"))), ChooseFile(same_)});
  EXPECT_EQ(FileBytes(same_), cliTable_);
  EXPECT_EQ(Seen().size(), 5u);
}

// Before a file this window did not write is replaced, and before the open picture is, a question.
class ReplaceQuestionTest : public SaveTest {
 protected:
  static QString Question(const QString& fileName) {
    return QStringLiteral("Файл %1 уже существует. Заменить?").arg(fileName);
  }
  // A failed ASSERT returns from this helper alone, not from the test. The text is flushed when
  // old goes out of scope.
  void WriteOldFile(const QString& fileName) {
    QFile old(fileName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kOld);
  }
  static void ExpectQuestion(const SeenModal& box, const QString& fileName) {
    EXPECT_FALSE(box.fileDialog);
    EXPECT_EQ(box.text, Question(fileName));
    EXPECT_EQ(box.title, ApplicationTitle());
    EXPECT_EQ(box.buttons, QStringList({QStringLiteral("Да"), QStringLiteral("Нет")}));
  }
  static constexpr const char* kOld = "a file of the user's";
};

// In the first save 1 is the scheme dialog, 2 the question refused by Enter, 3 the dialog again, 4
// the question refused by Escape and 5 the dialog cancelled, which ends the save before the
// colours question.
TEST_F(ReplaceQuestionTest, EnterKeepsTheUsersFileAndGoesBackToTheDialogAndYesReplacesIt) {
  const QString scheme = Path(QStringLiteral("old.bmp"));
  WriteOldFile(scheme);
  ClickAndAnswer(Form().SaveButton, {ChooseFile(scheme), PressKey(Qt::Key_Return), AcceptProposal(),
                                     PressKey(Qt::Key_Escape), CancelDialog()});
  ASSERT_EQ(Seen().size(), 6u);
  ExpectQuestion(Seen()[2], scheme);
  EXPECT_EQ(Seen()[3].title, QStringLiteral("Сохранить схему"));
  EXPECT_EQ(Seen()[3].proposedName, QStringLiteral("old.bmp"));
  ExpectQuestion(Seen()[4], scheme);
  EXPECT_EQ(FileBytes(scheme), QByteArray(kOld));

  // Refusing twice has not made the file count as this window's own, so the question comes a third
  // time.
  ClickAndAnswer(Form().SaveButton, {ChooseFile(scheme), ClickButton(QStringLiteral("Да")), CancelDialog()});
  EXPECT_EQ(FileBytes(scheme), cliScheme_);
}

// The scheme goes to a new file and needs no question; after the no, the colours dialog returns
// without asking for the scheme again.
TEST_F(ReplaceQuestionTest, TheTableAsksTooAndNoGoesBackToItsDialog) {
  const QString table = Path(QStringLiteral("old.bmp"));
  WriteOldFile(table);
  ClickAndAnswer(Form().SaveButton, {ChooseFile(Path(QStringLiteral("scheme.bmp"))), ChooseFile(table),
                                     ClickButton(QStringLiteral("Нет")), CancelDialog()});
  ASSERT_EQ(Seen().size(), 5u);
  ExpectQuestion(Seen()[3], table);
  EXPECT_EQ(Seen()[4].title, QStringLiteral("Сохранить цвета"));
  EXPECT_EQ(FileBytes(table), QByteArray(kOld));
}

TEST_F(ReplaceQuestionTest, FilesThisRunWroteAreReplacedWithoutAQuestion) {
  const QString scheme = Path(QStringLiteral("scheme.bmp"));
  const QString table = Path(QStringLiteral("table.bmp"));
  ClickAndAnswer(Form().SaveButton, {ChooseFile(scheme), ChooseFile(table)});
  // Swaps entries 0 and 1, so the second save has different bytes to write; the EXPECT_NE checks
  // then prove that the files were really replaced.
  DragOnTable({13, 20}, {38, 20});
  ClickAndAnswer(Form().SaveButton, {ChooseFile(scheme), ChooseFile(table)});
  EXPECT_NE(FileBytes(scheme), cliScheme_);
  EXPECT_NE(FileBytes(table), cliTable_);
  ASSERT_EQ(Seen().size(), 5u);
}

// Having written the file would otherwise spare the question. Modals 0 to 2 belong to the first
// opening and save, 3 to reopening, and 5 is the question that follows scheme dialog 4.
TEST_F(ReplaceQuestionTest, TheOpenPictureIsAskedAboutEvenWhenThisRunWroteIt) {
  const QString picture = Path(QStringLiteral("picture.bmp"));
  ClickAndAnswer(Form().SaveButton, {ChooseFile(picture), CancelDialog()});
  OpenThroughDialog(picture);
  const QByteArray before = FileBytes(picture);
  ClickAndAnswer(Form().SaveButton, {ChooseFile(picture), PressKey(Qt::Key_Escape), CancelDialog()});
  ASSERT_EQ(Seen().size(), 7u);
  ExpectQuestion(Seen()[5], picture);
  EXPECT_EQ(Seen()[6].title, QStringLiteral("Сохранить схему"));
  EXPECT_EQ(FileBytes(picture), before);
}

TEST_F(SaveTest, AFailedSchemeWriteShowsTheErrorAndAsksNoMore) {
  const QString scheme = Path(QStringLiteral("no such folder/scheme.bmp"));
  ClickAndAnswer(Form().SaveButton, {ChooseFile(scheme), PressKey(Qt::Key_Return)});
  // The open dialog, the scheme dialog and the error box: no colours question follows a scheme
  // that could not be written.
  ASSERT_EQ(Seen().size(), 3u);
  EXPECT_EQ(Seen().back().text, QStringLiteral("Cannot create file %1.").arg(scheme));
  EXPECT_EQ(Seen().back().informativeText, scheme + QStringLiteral("\nНет такого файла"));
  EXPECT_EQ(Seen().back().title, ApplicationTitle());
  EXPECT_EQ(Seen().back().icon, QMessageBox::Critical);
  EXPECT_TRUE(Written().isEmpty());
  // The window carries on: the next save works.
  ClickAndAnswer(Form().SaveButton, {ChooseFile(Path(QStringLiteral("scheme.bmp"))), CancelDialog()});
  EXPECT_EQ(FileBytes(Path(QStringLiteral("scheme.bmp"))), cliScheme_);
}

// Entries lie 25 pixels apart, so x = 13 is column 0, 38 column 1 and 63 column 2; y = 100 is in
// the lower band, which starts at entry 16. The second drag therefore goes from 16 + 2 = 18 to 0.
TEST_F(SaveTest, SwapsAndOutlinesAreSavedAsTheToolMakesThem) {
  DragOnTable({13, 20}, {38, 20});
  DragOnTable({63, 100}, {13, 20});
  // The count starts at 20, so ten clicks bring it to the 10 given to the tool as --outline.
  for (int i = 0; i < 10; ++i) QTest::mouseClick(Form().UpDown1->LeftArrow(), Qt::LeftButton);
  ClickAndAnswer(Form().PreoButton, {});
  ClickAndAnswer(Form().SaveButton,
                 {ChooseFile(Path(QStringLiteral("s.bmp"))), ChooseFile(Path(QStringLiteral("t.bmp")))});
  // The swaps are given in the order of the drags, since both involve entry 0 and the other order
  // would end in a different arrangement.
  ASSERT_EQ(
      RunCli({kFlower, QStringLiteral("--swap"), QStringLiteral("0:1"), QStringLiteral("--swap"),
              QStringLiteral("18:0"), QStringLiteral("--outline"), QStringLiteral("10"), QStringLiteral("--scheme"),
              Path(QStringLiteral("cli-s")), QStringLiteral("--table"), Path(QStringLiteral("cli-t"))}),
      0);
  EXPECT_EQ(FileBytes(Path(QStringLiteral("s.bmp"))), FileBytes(Path(QStringLiteral("cli-s"))));
  EXPECT_EQ(FileBytes(Path(QStringLiteral("t.bmp"))), FileBytes(Path(QStringLiteral("cli-t"))));
  // Makes sure the edits changed the scheme, so the matches above are not those of an unedited
  // picture.
  EXPECT_NE(FileBytes(Path(QStringLiteral("s.bmp"))), cliScheme_);
}

}  // namespace
}  // namespace kanvik::test
