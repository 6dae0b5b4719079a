/*
 * Runs the built command-line tool as its own process in a scratch folder and checks the exit
 * code, both output streams and the files left behind. A typical test puts pictures into the
 * folder, calls Run with one string of arguments, and compares the results with fixed text or with
 * the bytes that Engine and the file writers give in this process for the same picture and
 * actions. In those comparisons the engine calls must follow the order in which the tool applies
 * its options. Exit code 0 means success, 1 a picture with too many colours, 2 refused arguments
 * or stash contents, and 3 a file or module that could not be used.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "chart/legend.h"
#include "chart/look.h"
#include "chart/pattern_pdf.h"
#include "chart/preview.h"
#include "formats/picture_file.h"
#include "formats/png_writer.h"
#include "formats/scheme_files.h"
#include "scheme/engine.h"
#include "support/opened_pattern.h"
#include "support/bmp_builder.h"
#include "support/jpeg_writer.h"
#include "support/photo_like.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"
#include "support/tool_run.h"
#include "test_pictures.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

using Result = test::ToolResult;
using test::FileText;

std::string TextOf(const fs::path& file) { return FileText(file); }

// A PNG file of a picture of at most 256 colours, through the program's own PNG writer.
std::vector<std::uint8_t> PngOf(const Picture& picture) {
  // The palette is in order of first appearance: pixels A, B, A give the palette A, B and the
  // indices 0, 1, 0. The index offered to try_emplace is the palette's size before the colour is
  // added, and it is ignored for a colour already in the map. A 257th colour would wrap to index 0
  // in the cast, hence the limit of 256.
  std::vector<Colour> palette;
  std::map<Colour, std::uint8_t> indexOf;
  std::vector<std::uint8_t> indices;
  for (const Colour colour : picture.pixels) {
    const auto [at, added] = indexOf.try_emplace(colour, static_cast<std::uint8_t>(palette.size()));
    if (added) palette.push_back(colour);
    indices.push_back(at->second);
  }
  return EncodeIndexedPng(picture.width, picture.height, palette, indices);
}

// Gives each test an empty folder of its own, so tests can reuse names such as ok.bmp without
// meeting each other's files. The helpers take names relative to that folder, the same names that
// the tests put on the command line.
class CliTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeScratchFolder("kanvik-cli"); }
  // Also runs after a failed ASSERT, so a test need not clean up its files before it returns
  // early.
  void TearDown() override { fs::remove_all(folder_); }

  // `wrapper` runs the tool (as another user, say).
  Result Run(const std::string& arguments, const std::string& wrapper = "") const {
    // The folder goes along because the tests name files relative to it. Quotes within the
    // arguments are taken off as a shell does it: '' reaches the tool as an empty word, and a
    // quoted name may hold spaces.
    return test::RunTool(KANVIK_CLI_PATH, folder_, arguments, wrapper);
  }
  // Returns the path with the folder in front, for tests that load the same file in this process.
  // The command line uses the bare name instead.
  std::string Put(const std::string& name, const Picture& picture) const {
    test::WriteBytes((folder_ / name).string(), test::Make24BitBmp(picture));
    return (folder_ / name).string();
  }
  void PutPng(const std::string& name, const Picture& picture) const {
    test::WriteBytes((folder_ / name).string(), PngOf(picture));
  }
  bool Exists(const std::string& name) const { return fs::exists(folder_ / name); }
  std::set<std::string> Files() const {
    // Lists the top level only, subfolders by their name and not by what is in them. The names
    // out.txt and err.txt are left out so that a set taken before the first run can be compared
    // with one taken after it.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
    names.erase("out.txt");
    names.erase("err.txt");
    return names;
  }

  fs::path folder_;
};

Picture Blocks() {
  // Integer division makes 5 columns of 8 pixels and 5 rows of 6, so 25 colours in blocks of 48
  // pixels, under the limit of 32. Pixel (17, 13) is in column 2 and row 2 and gets (80, 80, 9).
  // Blue is 9 throughout, so no block is white and none is taken for white cloth. The counts of 25
  // threads and 25 framed areas in the tests rest on this.
  return test::MakePicture(40, 30, [](int x, int y) {
    return MakeColour(static_cast<std::uint8_t>(x / 8 * 40), static_cast<std::uint8_t>(y / 6 * 40), 9);
  });
}

// Both swaps name entry 3, so their order shows in the result. After 0:3 and then 3:17, entry 17
// holds the symbol that entry 0 began with; the other way round it would hold the one from entry
// 3.
TEST_F(CliTest, WritesWhatTheEngineDrawsForTheSameActions) {
  const std::string picture = Put("blocks.bmp", Blocks());
  const Result result = Run("blocks.bmp --swap 0:3 --swap 3:17 --outline 20");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "40 x 30 pixels, 25 threads, 25 areas framed; wrote blocks.scheme.bmp and blocks.table.bmp\n");

  Engine engine;
  engine.Open(LoadPictureFile(picture));
  engine.SwapSymbols(0, 3);
  engine.SwapSymbols(3, 17);
  engine.OutlinePass(20);
  EXPECT_EQ(test::ReadBytes((folder_ / "blocks.scheme.bmp").string()), SchemeFile(engine.SchemeImage()));
  EXPECT_EQ(test::ReadBytes((folder_ / "blocks.table.bmp").string()), TableFile(engine.TableImage()));
}

TEST_F(CliTest, SymbolsChosenToReadComeBeforeTheSwaps) {
  // The command line gives --swap ahead of --symbols, while the engine below chooses symbols first
  // and swaps second. Equal files therefore show that the tool applies the two in a fixed order
  // and not in the order typed.
  const std::string picture = Put("blocks.bmp", Blocks());
  const Result result = Run("blocks.bmp --swap 2:7 --symbols contrast");
  ASSERT_EQ(result.exitCode, 0) << result.err;

  Engine engine;
  engine.Open(LoadPictureFile(picture));
  // Kept from before both steps, so that the inequality below proves that they change the chart.
  // Without it, the file comparison could also pass for a tool that ignored both options.
  const MonoImage inEntryOrder = engine.SchemeImage();
  engine.ChooseReadableSymbols();
  engine.SwapSymbols(2, 7);
  EXPECT_NE(engine.SchemeImage(), inEntryOrder);
  EXPECT_EQ(test::ReadBytes((folder_ / "blocks.scheme.bmp").string()), SchemeFile(engine.SchemeImage()));
  EXPECT_EQ(test::ReadBytes((folder_ / "blocks.table.bmp").string()), TableFile(engine.TableImage()));
}

// The picture's extension is in capitals to show that its case does not matter. Naming the scheme
// file replaces the default name, so in.scheme.bmp must not appear as well.
TEST_F(CliTest, NamedOutputFilesAndNoOutlinePass) {
  Put("in.BMP", Blocks());
  const Result result = Run("in.BMP --scheme s.bmp --table t.ico");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("0 areas framed"), std::string::npos);
  // The table is a BMP whatever its name ends in: the first byte is the B of the BMP signature,
  // even in t.ico.
  EXPECT_EQ(test::ReadBytes((folder_ / "t.ico").string()).at(0), 'B');
  EXPECT_TRUE(Exists("s.bmp"));
  EXPECT_FALSE(Exists("in.scheme.bmp"));
}

TEST_F(CliTest, FailuresExitWithTheirCodeAndWriteNothing) {
  // The colours are the values 0 to 32, which makes 33, one more than a scheme can hold.
  Put("many.bmp", test::MakePicture(33, 1, [](int x, int) { return static_cast<Colour>(x); }));
  Put("ok.bmp", Blocks());
  // One file has the right extension and foreign contents; the next has the BMP signature but ends
  // after four bytes. Both must end in a read error rather than in a chart.
  test::WriteBytes((folder_ / "fake.png").string(), {'h', 'e', 'l', 'l', 'o', '\n'});
  test::WriteBytes((folder_ / "fake.bmp").string(), {'B', 'M', 0, 0});
  ASSERT_EQ(mkfifo((folder_ / "fifo.bmp").c_str(), 0600), 0);  // a read from it would wait for ever
  struct Case {
    const char* arguments;
    int exitCode;
    std::string message;
  };
  // Too many colours is the one case with exit code 1, and its message has no program name in
  // front. No ok.tif is ever made, so its message shows that the extension is judged before the
  // file is opened. After "--" the word --help is a picture's name, one without an extension,
  // which is reported as a lone dot. The fifo is tried both as the picture and as a stash, since
  // both are read.
  const std::vector<Case> cases = {
      {"many.bmp", 1, "Ваша картинка более 32-х цветов\nUse --colours N (1 to 32) to reduce it to N thread colours.\n"},
      {"missing.bmp", 3,
       "kanvik-cli: missing.bmp: Cannot open file " + (folder_ / "missing.bmp").string() +
           "\nNo such file or directory\n"},
      {"ok.tif", 3, "kanvik-cli: ok.tif: Unknown picture file extension (.tif)\n"},
      {"fifo.bmp", 3,
       "kanvik-cli: fifo.bmp: Cannot open file " + (folder_ / "fifo.bmp").string() + "\nNot a regular file\n"},
      {"-- --help", 3, "kanvik-cli: --help: Unknown picture file extension (.)\n"},
      {"fake.png", 3, "kanvik-cli: fake.png: Stream read error\n"},
      {"fake.bmp", 3, "kanvik-cli: fake.bmp: Stream read error\n"},
      {"ok.bmp --stash fifo.bmp --legend k.csv", 3,
       "kanvik-cli: fifo.bmp: Cannot open file " + (folder_ / "fifo.bmp").string() + "\nNot a regular file\n"},
      {"ok.bmp --scheme no/such/s.bmp", 3,
       "kanvik-cli: no/such/s.bmp: Cannot create file " + (folder_ / "no/such/s.bmp").string() +
           "\nNo such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, c.message);
    EXPECT_TRUE(result.out.empty());
    // These are names that the cases would write if they went through. Nothing is deleted between
    // cases, so a file left by one case would also fail those after it.
    EXPECT_FALSE(Exists("many.scheme.bmp") || Exists("many.table.bmp") || Exists("ok.table.bmp") || Exists("k.csv"));
  }
}

TEST_F(CliTest, BadUsageAndClashingOutputsExitWithTwoAndWriteNothing) {
  Put("ok.bmp", Blocks());
  fs::create_directory(folder_ / "sub");
  // Four ways to reach one file: its own name, a hard link, a symbolic link, and a folder link to
  // "." that makes here/ok.bmp the same file. The hard link has a path of its own, so only
  // comparing the files themselves, not their paths, can reveal it.
  fs::create_hard_link(folder_ / "ok.bmp", folder_ / "hard.bmp");
  fs::create_symlink("ok.bmp", folder_ / "soft.bmp");
  fs::create_directory_symlink(".", folder_ / "here");
  // Taken once the links and folders are in place, and compared after each case, so any new name
  // at the top level counts as an output written in spite of the refusal.
  const std::set<std::string> before = Files();
  struct Case {
    std::string arguments;
    std::string message;  // the first line of standard error
  };
  // Messages repeat a file name as it was typed, so the case with the full path expects the full
  // path back, where the others expect the relative one.
  const std::string absolute = (folder_ / "ok.bmp").string();
  // Range cases sit just past a limit, such as 32768 for 0 to 32767 or 5 for 6 to 40. An option
  // that needs a value takes the next word whatever it is, so --outline --help is a bad number and
  // not a call for help. An empty word after --pdf is an empty file name, while --legend=''
  // reaches the tool as --legend= and counts as no value. The two names for new.bmp must clash
  // although no such file exists yet, so the paths have to be resolved and not only looked up on
  // the disk.
  const Case cases[] = {
      {"", "no picture given"},
      {"''", "the picture's name is empty"},
      {"ok.bmp ok.bmp", "only one picture can be given"},
      {"ok.bmp -- --help", "only one picture can be given"},
      {"ok.bmp --frobnicate", "unknown option --frobnicate"},
      {"-x ok.bmp", "unknown option -x"},
      {"ok.bmp --outline", "--outline needs a value"},
      {"ok.bmp --scheme=", "--scheme needs a value"},
      {"ok.bmp --outline 32768", "--outline takes a whole number from 0 to 32767, not \"32768\""},
      {"ok.bmp --outline -1", "--outline takes a whole number from 0 to 32767, not \"-1\""},
      {"ok.bmp --outline --help", "--outline takes a whole number from 0 to 32767, not \"--help\""},
      {"ok.bmp --swap 0:32", "--swap takes two palette entries from 0 to 31, as A:B, not \"0:32\""},
      {"ok.bmp --swap 1-2", "--swap takes two palette entries from 0 to 31, as A:B, not \"1-2\""},
      {"ok.bmp --symbols random", "--symbols takes contrast, not \"random\""},
      {"ok.bmp --symbols", "--symbols needs a value"},
      {"ok.bmp --outline 1 --outline=1", "--outline is given more than once"},
      {"ok.bmp --scheme a.bmp --scheme b.bmp", "--scheme is given more than once"},
      {"ok.bmp --scheme ''", "--scheme takes a file name, not an empty one"},
      {"ok.bmp --table ''", "--table takes a file name, not an empty one"},
      {"ok.bmp --help=1", "--help takes no value"},
      {"ok.bmp --pdf ''", "--pdf takes a file name, not an empty one"},
      {"ok.bmp --legend=''", "--legend needs a value"},
      {"ok.bmp --pdf k.pdf --paper a5", "--paper takes a4 or letter, not \"a5\""},
      {"ok.bmp --pdf k.pdf --fabric 5", "--fabric takes a whole number from 6 to 40, not \"5\""},
      {"ok.bmp --pdf k.pdf --strands 7", "--strands takes a whole number from 1 to 6, not \"7\""},
      {"ok.bmp --pdf k.pdf --waste 101", "--waste takes a whole number from 0 to 100, not \"101\""},
      {"ok.bmp --pdf k.pdf --pdf-colour --pdf-colour", "--pdf-colour is given more than once"},
      {"ok.bmp --width 501", "--width takes a whole number from 1 to 500, not \"501\""},
      {"ok.bmp --height 0", "--height takes a whole number from 1 to 500, not \"0\""},
      {"ok.bmp --colours 33", "--colours takes a whole number from 1 to 32, not \"33\""},
      {"ok.bmp --colours 4 --min-area 101", "--min-area takes a whole number from 1 to 100, not \"101\""},
      {"ok.bmp --look l.png --look-scale 1", "--look-scale takes a whole number from 2 to 32, not \"1\""},
      {"ok.bmp --look l.png --look-scale 33", "--look-scale takes a whole number from 2 to 32, not \"33\""},
      {"ok.bmp --pdf k.pdf --margin 7,5,0", "--margin takes centimetres from 0 to 50, not \"7,5,0\""},
      {"ok.bmp --pdf k.pdf --margin 7,5.0", "--margin takes centimetres from 0 to 50, not \"7,5.0\""},
      {"ok.bmp --pdf k.pdf --margin 50,5", "--margin takes centimetres from 0 to 50, not \"50,5\""},
      {"ok.bmp --pdf k.pdf --margin -1", "--margin takes centimetres from 0 to 50, not \"-1\""},
      {"ok.bmp --pdf k.pdf --margin 50.5", "--margin takes centimetres from 0 to 50, not \"50.5\""},
      {"ok.bmp --pdf k.pdf --margin nan", "--margin takes centimetres from 0 to 50, not \"nan\""},
      // Options that would change nothing.
      {"ok.bmp --paper letter", "--paper has no effect without --pdf"},
      {"ok.bmp --pdf-colour", "--pdf-colour has no effect without --pdf"},
      {"ok.bmp --fabric 16", "--fabric has no effect without --legend, --pdf or --oxs"},
      {"ok.bmp --waste 0", "--waste has no effect without --legend or --pdf"},
      {"ok.bmp --keep-margins=1", "--keep-margins takes no value"},
      // A BMP is reduced only when asked.
      {"ok.bmp --min-area 3", "--min-area has no effect without --colours"},
      {"ok.bmp --dither", "--dither has no effect without --colours"},
      {"ok.bmp --keep-margins", "--keep-margins has no effect without --colours"},
      {"ok.bmp --margin 5", "--margin has no effect without --pdf"},
      {"ok.bmp --preview k.png --look-scale 4", "--look-scale has no effect without --look"},
      {"ok.bmp --legend k.csv --title T", "--title has no effect without --pdf or --oxs"},
      {"ok.bmp --author A", "--author has no effect without --pdf or --oxs"},
      {"ok.bmp --look l.png --copyright C", "--copyright has no effect without --pdf or --oxs"},
      {"ok.bmp --pdf k.pdf --title T --title U", "--title is given more than once"},
      {"ok.bmp --pdf k.pdf --author", "--author needs a value"},
      // Outputs that are the picture, however spelled or linked.
      {"ok.bmp --scheme ok.bmp", "--scheme would overwrite the picture (ok.bmp)"},
      {"ok.bmp --table ./sub/../ok.bmp", "--table would overwrite the picture (./sub/../ok.bmp)"},
      {"ok.bmp --scheme here/ok.bmp", "--scheme would overwrite the picture (here/ok.bmp)"},
      {"ok.bmp --scheme hard.bmp", "--scheme would overwrite the picture (hard.bmp)"},
      {"soft.bmp --table ok.bmp", "--table would overwrite the picture (ok.bmp)"},
      {"ok.bmp --scheme '" + absolute + "'", "--scheme would overwrite the picture (" + absolute + ")"},
      // Outputs that are each other, given or by default.
      {"ok.bmp --scheme s.bmp --table ./s.bmp", "--table and --scheme would be written to the same file (./s.bmp)"},
      {"ok.bmp --scheme new.bmp --table here/sub/../new.bmp",
       "--table and --scheme would be written to the same file (here/sub/../new.bmp)"},
      {"ok.bmp --scheme ok.table.bmp --table ok.table.bmp",
       "--table and --scheme would be written to the same file (ok.table.bmp)"},
      {"ok.bmp --legend k.csv --preview ok.bmp", "--preview would overwrite the picture (ok.bmp)"},
      {"ok.bmp --legend k.csv --preview ./k.csv", "--preview and --legend would be written to the same file (./k.csv)"},
      {"ok.bmp --preview k.png --pdf sub/../k.png",
       "--pdf and --preview would be written to the same file (sub/../k.png)"},
      {"ok.bmp --pdf ./ok.bmp", "--pdf would overwrite the picture (./ok.bmp)"},
      {"ok.bmp --preview k.png --look ./k.png", "--look and --preview would be written to the same file (./k.png)"},
      {"ok.bmp --table t.bmp --pdf ./t.bmp", "--pdf and --table would be written to the same file (./t.bmp)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 2);
    // The whole of standard error is compared, so a second complaint or a missing hint also fails
    // the case.
    EXPECT_EQ(result.err, "kanvik-cli: " + c.message + "\nTry 'kanvik-cli --help' for more.\n");
    EXPECT_TRUE(result.out.empty());
    EXPECT_EQ(Files(), before);
  }
}

// Asking for any named output turns off the default pair of BMPs: --pdf alone leaves only the PDF,
// and --table brings no scheme file with it. The second set still has p.pdf because both runs
// share the folder.
TEST_F(CliTest, NamedOutputsAreWrittenAloneAndTheBmpsOnlyByDefault) {
  Put("ok.bmp", Blocks());
  const Result pdf = Run("ok.bmp --pdf p.pdf");
  ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
  EXPECT_EQ(pdf.out, "40 x 30 pixels, 25 threads, 0 areas framed; wrote p.pdf\n");
  EXPECT_EQ(Files(), (std::set<std::string>{"ok.bmp", "p.pdf"}));
  const Result table = Run("ok.bmp --table t.bmp --legend k.csv");
  ASSERT_EQ(table.exitCode, 0) << table.err;
  EXPECT_EQ(Files(), (std::set<std::string>{"ok.bmp", "p.pdf", "t.bmp", "k.csv"}));
}

// The legend's fields of one entry's line: thread, name and stitches.
std::vector<std::string> LegendFields(const std::string& legend, int entry) {
  // Cuts at every comma and knows nothing of quotes, so it suits lines whose fields hold no comma.
  // The first field must equal the whole entry number: entry 1 does not match a line that starts
  // with 11. An entry that is not listed gives an empty vector, so callers check the size before
  // they index. Lines end in \r\n and getline removes only the \n, so the last field keeps its \r.
  std::stringstream lines(legend);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::stringstream cells(line);
    for (std::string field; std::getline(cells, field, ',');) fields.push_back(field);
    if (!fields.empty() && fields[0] == std::to_string(entry)) return fields;
  }
  return {};
}

TEST_F(CliTest, AThreadChosenByHandAndAStashDecideTheThreadsOfTheOutputsButNotTheBmps) {
  Put("ok.bmp", Blocks());
  // The same picture without a stash or a chosen thread, as the reference for what may change and
  // what may not.
  ASSERT_EQ(Run("ok.bmp --scheme a.scheme.bmp --table a.table.bmp --legend a.csv").exitCode, 0);
  // Two threads, 310 and 321, written with what the reader has to cope with: a comment line, an
  // empty line, spaces around the text, the prefix DMC and a Windows line end.
  test::WriteBytes((folder_ / "stash.txt").string(),
                   std::vector<std::uint8_t>{'#', ' ', 'm', 'i', 'n', 'e', '\n', '3', '1', '0', '\n', '\n',
                                             ' ', 'D', 'M', 'C', ' ', '3', '2', '1', ' ', '\r', '\n'});
  const Result result =
      Run("ok.bmp --stash stash.txt --set-thread 5:B5200 --scheme b.scheme.bmp --table b.table.bmp --legend b.csv");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(test::ReadBytes((folder_ / "a.scheme.bmp").string()), test::ReadBytes((folder_ / "b.scheme.bmp").string()));
  EXPECT_EQ(test::ReadBytes((folder_ / "a.table.bmp").string()), test::ReadBytes((folder_ / "b.table.bmp").string()));
  const std::string legend = TextOf(folder_ / "b.csv");
  for (int entry = 1; entry < 25; ++entry) {
    const std::vector<std::string> fields = LegendFields(legend, entry);
    // Stops the test before fields[2] is read, since a missing entry comes back as an empty
    // vector.
    ASSERT_EQ(fields.size(), 11U) << entry;
    if (entry == 5) {
      // B5200 is not in the stash, so its presence here shows that a thread chosen by hand wins
      // over the stash. The other entries must make do with the two threads listed.
      EXPECT_EQ(fields[2], "B5200");
    } else {
      EXPECT_TRUE(fields[2] == "310" || fields[2] == "321") << fields[2];
    }
  }
  // Shows that the stash had an effect at all; the equal BMPs above would prove nothing if the
  // threads had stayed the same.
  EXPECT_NE(TextOf(folder_ / "a.csv"), legend);

  // The tool's own thread list is a stash: the threads it names, and no other.
  const Result fromList = Run("ok.bmp --stash b.csv --legend c.csv");
  ASSERT_EQ(fromList.exitCode, 0) << fromList.err;
  for (int entry = 1; entry < 25; ++entry) {
    const std::vector<std::string> fields = LegendFields(TextOf(folder_ / "c.csv"), entry);
    ASSERT_EQ(fields.size(), 11U) << entry;
    // This run has no --set-thread, so B5200 is simply one of three threads in the stash and may
    // turn up on any entry.
    EXPECT_TRUE(fields[2] == "310" || fields[2] == "321" || fields[2] == "B5200") << fields[2];
  }

  struct Case {
    std::string arguments;
    std::string message;
  };
  // One good thread and two unknown ones: the message has to name both 9999 and x, not stop at the
  // first. The second file holds only a comment and so lists no thread.
  test::WriteBytes((folder_ / "bad.txt").string(), std::vector<std::uint8_t>{'3', '1', '0', '\n', '9', '9', '9', '9', '\n', 'x', '\n'});
  test::WriteBytes((folder_ / "none.txt").string(), std::vector<std::uint8_t>{'#', '\n'});
  // Entry 30 is a valid number but the picture has only entries 0 to 24, while entry 32 is outside
  // the palette altogether, so the two get different messages. The last case names a stash with
  // unknown threads as an output too; its message is about overwriting, which shows that clashes
  // are checked before the stash is judged.
  const Case refused[] = {
      {"--set-thread 3:99999 --legend k.csv", "--set-thread: no DMC thread is numbered \"99999\""},
      {"--set-thread 30:310 --legend k.csv", "--set-thread: palette entry 30 is not in the picture"},
      {"--set-thread 32:310 --legend k.csv",
       "--set-thread takes a palette entry from 0 to 31 and a thread, as E:N, not \"32:310\""},
      {"--stash bad.txt --legend k.csv", "--stash bad.txt: Unknown threads in the stash: 9999, x"},
      {"--stash none.txt --legend k.csv", "--stash none.txt: The stash lists no thread"},
      {"--stash bad.txt --legend bad.txt", "--legend would overwrite the stash (bad.txt)"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.arguments);
    const Result bad = Run("ok.bmp " + c.arguments);
    EXPECT_EQ(bad.exitCode, 2);
    // Only the first line is compared; whatever follows the message is left open here.
    EXPECT_EQ(bad.err.substr(0, bad.err.find('\n')), "kanvik-cli: " + c.message);
    EXPECT_FALSE(Exists("k.csv"));
  }
  // A stash that cannot be opened is a file failure with code 3, unlike one whose contents are
  // refused with code 2.
  EXPECT_EQ(Run("ok.bmp --stash missing.txt --legend k.csv").exitCode, 3);
}

// A drawing on a white ground: a red disc and a blue bar, with soft edges.
Picture Drawing() {
  // Squared distances avoid a root. The test for the disc has to come before the one for its edge,
  // as anything below 600 is below 700 too. On the row y = 40, x = 60 gives 400 and is red, x = 65
  // gives 625 and is pink, x = 67 gives 729 and is white. The bar covers x from 81 to 109 and y
  // from 21 to 69, clear of the disc's edge.
  return test::MakePicture(120, 80, [](int x, int y) {
    const int dx = x - 40;
    const int dy = y - 40;
    if (dx * dx + dy * dy < 600) return MakeColour(200, 30, 40);
    if (x > 80 && x < 110 && y > 20 && y < 70) return MakeColour(30, 90, 200);
    if (dx * dx + dy * dy < 700) return MakeColour(230, 150, 150);
    return kWhite;
  });
}

TEST_F(CliTest, TheClothIsLeftUnstitchedAndNoStitchedColourShowsTheBlank) {
  PutPng("drawing.png", Drawing());
  struct Case {
    const char* cloth;
    bool clothRow;  // the white ground is the cloth rather than a thread to buy
  };
  // The first two cases must agree, which makes white the default cloth. With --cloth none the
  // ground becomes a thread to buy.
  for (const Case& c : {Case{"", true}, Case{" --cloth FFFFFF", true}, Case{" --cloth none", false}}) {
    SCOPED_TRACE(c.cloth);
    const Result result = Run(std::string("drawing.png --colours 6 --legend k.csv") + c.cloth);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string legend = TextOf(folder_ / "k.csv");
    // The cloth's line has its colour but no thread number, and zeros for what would be bought.
    // This line and a B5200 line exclude each other, so both checks turn on the same flag, one for
    // presence and one for absence.
    EXPECT_EQ(legend.find(",255,255,255,,0,0.00,0\r\n") != std::string::npos, c.clothRow) << legend;
    EXPECT_EQ(legend.find(",B5200,") == std::string::npos, c.clothRow) << legend;
    for (int entry = 0; entry < 32; ++entry) {
      const std::vector<std::string> fields = LegendFields(legend, entry);
      // Skips entries that the legend does not list, and the cloth, whose thread field is empty.
      // What is left is stitched and must not have symbol 0, the blank, or it would look like bare
      // cloth on the chart.
      if (fields.size() == 11 && !fields[2].empty()) {
        EXPECT_NE(fields[1], "0") << "entry " << entry << " is stitched";
      }
    }
  }
  const Result bad = Run("drawing.png --colours 6 --cloth white");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.err.substr(0, bad.err.find('\n')),
            "kanvik-cli: --cloth takes a colour as RRGGBB, #RRGGBB or none, not \"white\"");
}

TEST_F(CliTest, HelpAndVersionCountOnlyWhereAnOptionIsExpected) {
  Put("ok.bmp", Blocks());
  // Help wins wherever an option is expected: after a picture, after an unknown option and after
  // --version, and no chart is written.
  for (const char* arguments : {"--help", "ok.bmp --help", "--frobnicate --help", "--version --help"}) {
    SCOPED_TRACE(arguments);
    const Result help = Run(arguments);
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with the given words. The other tests use the same idiom.
    EXPECT_EQ(help.out.rfind("Usage: kanvik-cli PICTURE", 0), 0U);
    EXPECT_FALSE(Exists("ok.scheme.bmp"));
  }
  EXPECT_EQ(Run("ok.bmp --version").out.rfind("kanvik-cli ", 0), 0U);

  // As the value of an option, or after "--", they are names like any other.
  const Result asValue = Run("ok.bmp --scheme --help --table --version");
  ASSERT_EQ(asValue.exitCode, 0) << asValue.err;
  EXPECT_EQ(test::ReadBytes((folder_ / "--help").string()).at(0), 'B');
  EXPECT_EQ(test::ReadBytes((folder_ / "--version").string()).at(0), 'B');
  // A name that starts with a dash would be read as an option, as -x is in the usage cases, so it
  // needs "--" in front.
  Put("-dash.bmp", Blocks());
  const Result afterMark = Run("-- -dash.bmp");
  ASSERT_EQ(afterMark.exitCode, 0) << afterMark.err;
  EXPECT_TRUE(Exists("-dash.scheme.bmp"));
}

TEST_F(CliTest, SummaryCountsInTheSingular) {
  // A single pixel is the smallest picture, and --outline 0 still frames its one area. The summary
  // puts thread and area in the singular but keeps "1 x 1 pixels".
  Put("one.bmp", test::MakePicture(1, 1, [](int, int) { return MakeColour(10, 20, 30); }));
  const Result result = Run("one.bmp --outline 0");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "1 x 1 pixels, 1 thread, 1 area framed; wrote one.scheme.bmp and one.table.bmp\n");
}

TEST_F(CliTest, APhotoThatFitsKeepsOneStitchAPixel) {
  Put("blocks.bmp", Blocks());
  PutPng("blocks.png", Blocks());
  // Both files hold the same pixels, so any difference between the two legends comes from the file
  // format alone.
  ASSERT_EQ(Run("blocks.bmp --scheme bmp.scheme.bmp --legend bmp.csv").exitCode, 0);
  const Result result = Run("blocks.png --scheme blocks.scheme.bmp --legend png.csv");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "40 x 30 pixels, 25 threads, 0 areas framed; wrote blocks.scheme.bmp and png.csv\n");
  // The same cells as the BMP's; a chart that is no BMP has its symbols chosen to read, the blank
  // on an entry no cell has, since none of these colours is the cloth.
  EXPECT_EQ(test::ReadBytes((folder_ / "blocks.scheme.bmp").string()).size(),
            test::ReadBytes((folder_ / "bmp.scheme.bmp").string()).size());
  const std::string legend = TextOf(folder_ / "png.csv");
  // One line more than the 25 threads. The search below starts with a line break so that it
  // matches only at the start of a line: entry 0 must not carry symbol 0.
  EXPECT_EQ(std::count(legend.begin(), legend.end(), '\n'), 26);
  EXPECT_EQ(legend.find("\n0,0,"), std::string::npos) << legend;
  EXPECT_NE(legend, TextOf(folder_ / "bmp.csv"));
}

TEST_F(CliTest, WritesTheThreadListPreviewAndPatternBesideTheBmps) {
  const std::string picture = Put("blocks.bmp", Blocks());
  const Result result =
      Run("blocks.bmp --swap 0:3 --outline 20 --scheme blocks.scheme.bmp --table blocks.table.bmp --legend k.csv "
          "--preview k.png --look l.png --look-scale 5 --pdf k.pdf --paper letter --pdf-colour --margin 12,5 "
          "--fabric 16 --strands 3 --waste 10");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out,
            "40 x 30 pixels, 25 threads, 25 areas framed; wrote blocks.scheme.bmp, blocks.table.bmp, k.csv, k.png, "
            "l.png and k.pdf\n");

  Engine engine;
  // The thread list, preview, look and PDF are made from GetPattern, so the engine is opened here
  // through OpenWithThreads and not by a plain Open, as in the tests that compare only BMPs. The
  // swap and the outline pass then follow as on the command line.
  test::OpenWithThreads(engine, LoadPictureFile(picture));
  engine.SwapSymbols(0, 3);
  engine.OutlinePass(20);
  EXPECT_EQ(test::ReadBytes((folder_ / "blocks.scheme.bmp").string()), SchemeFile(engine.SchemeImage()));
  EXPECT_EQ(test::ReadBytes((folder_ / "blocks.table.bmp").string()), TableFile(engine.TableImage()));
  // The three numbers repeat --fabric 16, --strands 3 and --waste 10. If the options above change,
  // these must change with them, and so must settings.use further down.
  EXPECT_EQ(TextOf(folder_ / "k.csv"), LegendCsv(engine.GetPattern(), ThreadUseSettings{16, 3, 10}));
  EXPECT_EQ(test::ReadBytes((folder_ / "k.png").string()), PreviewPng(engine.GetPattern()));
  EXPECT_EQ(test::ReadBytes((folder_ / "l.png").string()), LookPng(engine.GetPattern(), 5));
  // The pattern's own content is the PDF tests' matter; here: a PDF, titled with the picture's
  // name, on Letter paper.
  const std::string pdf = TextOf(folder_ / "k.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0U);
  EXPECT_NE(pdf.find("/Title (blocks.bmp)"), std::string::npos);
  // Letter paper is 8.5 x 11 inches, at 72 points to the inch 612 x 792.
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  PdfSettings settings;
  // No --title was given, so the picture's file name stands in for it.
  settings.title = "blocks.bmp";
  settings.paper = Paper::Letter;
  settings.colour = true;
  settings.use = {16, 3, 10};
  settings.clothMargin = 12.5;
  EXPECT_EQ(pdf.size(), PatternPdf(engine.GetPattern(), settings).size())
      << "the same settings, --margin among them (a decimal comma), give the same bytes but dates";
}

TEST_F(CliTest, TheTitleAuthorAndCopyrightGivenNameThePdf) {
  Put("ok.bmp", Blocks());
  const Result result = Run("ok.bmp --pdf k.pdf --title Poppies --author 'Anna Smith' --copyright '2027 Anna Smith'");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string pdf = TextOf(folder_ / "k.pdf");
  EXPECT_NE(pdf.find("/Title (Poppies)"), std::string::npos);
  EXPECT_NE(pdf.find("/Author (Anna Smith)"), std::string::npos);
  PdfSettings settings;
  settings.title = "Poppies";
  settings.author = "Anna Smith";
  settings.copyright = "2027 Anna Smith";
  Engine engine;
  test::OpenWithThreads(engine, LoadPictureFile((folder_ / "ok.bmp").string()));
  EXPECT_EQ(pdf.size(), PatternPdf(engine.GetPattern(), settings).size());
}

// The PDF writer is a module the tool loads for a PDF alone: a tool installed without it still
// makes every other output, and a PDF asked of it fails with the loader's reason, writing nothing.
TEST_F(CliTest, WithoutThePdfModuleOnlyThePdfFails) {
  Put("ok.bmp", Blocks());
  // The tool is copied alone, so that the loader finds no kanvik-pdf.so for the copy.
  fs::create_directory(folder_ / "bin");
  fs::copy_file(KANVIK_CLI_PATH, folder_ / "bin/kanvik-cli");
  const std::string alone = (folder_ / "bin/kanvik-cli").string();
  EXPECT_EQ(test::RunTool(alone, folder_, "ok.bmp --legend k.csv --look k.png").exitCode, 0);
  EXPECT_TRUE(Exists("k.csv") && Exists("k.png"));

  // The legend is asked for along with the PDF and could be made without the module. It must still
  // be missing afterwards, since one failure holds back the whole run.
  const Result result = test::RunTool(alone, folder_, "ok.bmp --legend k2.csv --pdf k.pdf");
  EXPECT_EQ(result.exitCode, 3);
  // Only the start of the message is compared, up to the loader's own words, as more text may
  // follow them.
  EXPECT_EQ(result.err.rfind("kanvik-cli: Cannot load the PDF writer: kanvik-pdf.so: cannot open shared object file", 0),
            0U)
      << result.err;
  EXPECT_FALSE(Exists("k.pdf"));
  EXPECT_FALSE(Exists("k2.csv")) << "an output that cannot be made leaves the others unwritten";
}

TEST_F(CliTest, AFailedWriteKeepsTheOldFileAndExitsWithThree) {
  Put("ok.bmp", Blocks());
  for (const char* option : {"--legend", "--preview", "--look", "--pdf"}) {
    SCOPED_TRACE(option);
    const fs::path target = folder_ / "kept.out";
    test::WriteBytes(target.string(), {'o', 'l', 'd'});
    // The folder stays writable, so the refusal comes from the file's own read-only mode.
    // Replacing the file by way of the folder would get round that mode, and the old contents
    // checked below must survive.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Result result = Run(std::string("ok.bmp ") + option + " kept.out");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "kanvik-cli: kept.out: Cannot create file " + target.string() + "\nPermission denied\n");
    EXPECT_TRUE(result.out.empty());
    EXPECT_EQ(TextOf(target), "old");
    // Clears the read-only file away so that the next option can start with a new one of the same
    // name.
    fs::remove(target);
  }
  const Result noFolder = Run("ok.bmp --pdf no/such/k.pdf");
  EXPECT_EQ(noFolder.exitCode, 3);
  EXPECT_EQ(noFolder.err, "kanvik-cli: no/such/k.pdf: Cannot create file " + (folder_ / "no/such/k.pdf").string() +
                              "\nNo such file or directory\n");
}

// Every output's name is checked before anything is written: one that cannot be saved to, among
// good ones before and after it, leaves every output unwritten and an old file as it was.
TEST_F(CliTest, OneOutputThatCannotBeSavedToLeavesEveryOutputUnwritten) {
  Put("ok.bmp", Blocks());
  fs::create_directories(folder_ / "folder");
  fs::create_directories(folder_ / "locked");
  // The owner may list and enter this folder but not create anything in it. The file named plain
  // serves as a false folder: a path through it fails with "Not a directory".
  fs::permissions(folder_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  test::WriteBytes((folder_ / "plain").string(), {'x'});
  test::WriteBytes((folder_ / "kept.pdf").string(), {'o', 'l', 'd'});
  fs::permissions(folder_ / "kept.pdf", fs::perms::owner_read);
  const std::set<std::string> before = Files();
  struct Case {
    const char* pdf;
    const char* reason;
  };
  // Each path fails for a reason of the file system's own, and the message must pass that reason
  // on. The folder is tried with and without a slash at the end, and both must give the same
  // answer.
  std::vector<Case> cases = {{"folder", "Is a directory"},
                             {"folder/", "Is a directory"},
                             {"no/such/k.pdf", "No such file or directory"},
                             {"plain/k.pdf", "Not a directory"},
                             {"kept.pdf", "Permission denied"}};
  // Root writes into any folder.
  if (geteuid() != 0) cases.push_back({"locked/k.pdf", "Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pdf);
    // The bad name stands between two good ones, so a tool that checked each output only as it
    // came to write it would leave ok.csv behind.
    const Result result = Run(std::string("ok.bmp --legend ok.csv --pdf ") + c.pdf + " --oxs after.oxs");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "kanvik-cli: " + std::string(c.pdf) + ": Cannot create file " + (folder_ / c.pdf).string() +
                              "\n" + c.reason + "\n");
    EXPECT_TRUE(result.out.empty());
    EXPECT_EQ(Files(), before);
    // Files does not look into subfolders, so a leftover inside this one has to be looked for
    // separately.
    EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
  }
  EXPECT_EQ(TextOf(folder_ / "kept.pdf"), "old");
  // Makes the folder writable for its owner again before TearDown removes the tree.
  fs::permissions(folder_ / "locked", fs::perms::owner_all);
}

// A folder read-only for the user, holding a file of theirs: the tool can only write the file in
// place. Run as root, the test drops to the user "nobody" for the tool, as root writes any folder.
// Without room for the new table on the disk the save is refused; with room but a write that fails
// part-way (strace fails the second write to the file), the old bytes are put back.
TEST_F(CliTest, AFileWrittenInPlaceIsKeptByteForByteWhenItsWriteFails) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount a small tmpfs and run the tool as another user";
  // The same number is written out in the setpriv command below; the two must stay equal, or the
  // files would belong to a user other than the one who runs the tool.
  constexpr uid_t kNobody = 65534;
  Put("ok.bmp", Blocks());
  const fs::path theirs = folder_ / "theirs";
  // The scheme goes into this folder, which the other user owns, so that saving it can succeed and
  // the table is the only output that fails.
  fs::create_directories(theirs);
  ASSERT_EQ(chown(theirs.c_str(), kNobody, kNobody), 0);
  std::vector<std::uint8_t> old(18542);
  // Each run of 256 bytes is shifted by one against the run before: byte 0 is 0, and byte 256 is
  // 1792 + 1, which leaves 1. Bytes put back at the wrong offset therefore show up, which a plain
  // repeating pattern could hide.
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  // Tracing a trivial command tells whether strace is installed and also allowed to trace, which
  // some containers forbid.
  const bool canTrace = std::system("strace -qq -o /dev/null true 2>/dev/null") == 0;

  struct Case {
    const char* disk;
    const char* injection;
    const char* reason;
  };
  // The first disk is too small for the new table. The second has room, and there strace makes
  // just the second write to the table fail: by then the first write has already replaced old
  // bytes, and the later writes that put them back are let through.
  for (const Case& c : {Case{"size=64k", "", "No space left on device"},
                        Case{"size=1m", "strace -qq -o /dev/null -e trace=write -e inject=write:error=EIO:when=2 -P",
                             "Input/output error"}}) {
    SCOPED_TRACE(c.disk);
    // Skipping ends the whole test, but only after the first case has run, as that one needs no
    // strace. On a CI machine a missing strace is a failure, so that the second case cannot drop
    // out unnoticed.
    if (*c.injection != '\0' && !canTrace) {
      const char* ci = std::getenv("CI");
      if (ci != nullptr && std::string_view(ci) == "true") GTEST_FAIL() << "strace is needed in CI (Debian: strace)";
      GTEST_SKIP() << "strace is missing or cannot trace here: the write that fails part-way is not tried";
    }
    // Lives for one turn of the loop, since both cases use the same mount point with different
    // sizes.
    const test::SmallDisk disk(folder_ / "disk", c.disk);
    ASSERT_TRUE(disk.Mounted());
    const fs::path table = disk.Path() / "table.bmp";
    test::WriteBytes(table.string(), old);
    ASSERT_EQ(chown(table.c_str(), kNobody, kNobody), 0);
    // Others may read and enter the disk's folder but not create or rename anything in it. The
    // user still owns table.bmp and can write to it, which leaves writing in place as the only
    // way.
    fs::permissions(disk.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Drops the user, the group and the extra groups, so that no right of root's is left. It
    // stands last in the wrapper, right before the tool, so strace itself still runs as root.
    const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    // LeakSanitizer cannot work under strace's ptrace, so a sanitizer build's tool checks no leaks there.
    const std::string wrapper = *c.injection == '\0' ? asNobody
                                                      : std::string(c.injection) + " '" + table.string() +
                                                            "' env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " + asNobody;
    const Result result = Run("ok.bmp --scheme theirs/s.bmp --table '" + table.string() + "'", wrapper);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "kanvik-cli: " + table.string() + ": Stream write error\n" + c.reason + "\n");
    EXPECT_EQ(test::ReadBytes(table.string()), old);
    EXPECT_EQ(fs::file_size(table), old.size());
  }
}

/// 16 x 16 steps of red and green: 256 colours, too many for a scheme without --colours.
Picture Gradient(int width, int height) {
  // The step is worked out before it is scaled: at width 64, x = 20 gives 320 / 64 = 5 and red 85,
  // and the last step, 15, gives 255. A side needs at least 16 pixels to show all its steps. The
  // 256 colours are just as many as PngOf can hold.
  return test::MakePicture(width, height, [&](int x, int y) {
    return MakeColour(static_cast<std::uint8_t>(x * 16 / width * 17), static_cast<std::uint8_t>(y * 16 / height * 17),
                      90);
  });
}

/// The size in pixels a scheme BMP holds (biWidth, biHeight).
std::pair<int, int> SchemeSize(const std::vector<std::uint8_t>& file) {
  // Puts four bytes together, lowest first, as BMP headers store them. A width of 352 is stored as
  // 96, 1, 0, 0 and read back as 96 + 256. A file that is too short makes at() throw, which fails
  // the test instead of reading past the end.
  const auto word = [&](std::size_t at) {
    return static_cast<int>(file.at(at) | file.at(at + 1) << 8 | file.at(at + 2) << 16 | file.at(at + 3) << 24);
  };
  return {word(18), word(22)};
}

TEST_F(CliTest, APhotoIsSizedInStitchesAndReducedToThreadColours) {
  PutPng("photo.png", Gradient(64, 48));
  struct Case {
    const char* arguments;
    std::string summary;  // up to the colour count
    int columns;
    int rows;
    int colours;  // at most
  };
  // One side alone sets the other in proportion: 64 x 48 at width 32 is 24 high, and at height 12
  // it is 16 wide. Given both sides, the picture is stretched to 10 x 30. Given neither, it keeps
  // one stitch a pixel.
  const Case cases[] = {
      {"--width 32 --colours 6", "resized to 32 x 24 stitches", 32, 24, 6},
      {"--height 12 --colours 1", "resized to 16 x 12 stitches", 16, 12, 1},
      {"--width 10 --height 30 --colours 32 --dither", "resized to 10 x 30 stitches", 10, 30, 32},
      {"--colours 4 --min-area 3", "64 x 48 pixels", 64, 48, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = Run(std::string("photo.png ") + c.arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(result.out.rfind(c.summary + ", ", 0), 0U) << result.out;
    // The number follows the summary and a comma with a space, hence the 2, and stoi stops at the
    // first character that is no digit. The ASSERT above makes sure that this position is right.
    const int colours = std::stoi(result.out.substr(c.summary.size() + 2));
    EXPECT_GE(colours, 1);
    EXPECT_LE(colours, c.colours);
    const auto scheme = test::ReadBytes((folder_ / "photo.scheme.bmp").string());
    // Every stitch takes 11 x 11 pixels of the scheme, so 32 x 24 stitches make 352 x 264.
    EXPECT_EQ(SchemeSize(scheme), std::make_pair(11 * c.columns, 11 * c.rows));
    // The second run must give the same words and the same file, so that reducing colours does not
    // depend on chance. The first scheme was read into memory beforehand, because this run
    // overwrites it.
    EXPECT_EQ(Run(std::string("photo.png ") + c.arguments).out, result.out);
    EXPECT_EQ(test::ReadBytes((folder_ / "photo.scheme.bmp").string()), scheme);
  }
  EXPECT_NE(Run("photo.png --colours 4 --min-area 3").out.find(" changed by --min-area 3, "), std::string::npos);
}

TEST_F(CliTest, AJpegDecodedScaledStillFillsTheStitchesAskedFor) {
  test::WriteBytes((folder_ / "photo.jpg").string(), test::EncodeJpeg(Gradient(1600, 1200)));
  // 1600 x 1200 at width 100 is 75 high, and at 11 pixels a stitch the scheme is 1100 x 825. The
  // size has to follow from the request, whatever size the decoder delivers.
  const Result result = Run("photo.jpg --width 100 --colours 8");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.rfind("resized to 100 x 75 stitches, ", 0), 0U) << result.out;
  EXPECT_EQ(SchemeSize(test::ReadBytes((folder_ / "photo.scheme.bmp").string())), std::make_pair(1100, 825));
}

TEST_F(CliTest, APictureThatIsNoChartYetIsFittedInto150By150) {
  const Picture wide = Gradient(600, 300);
  PutPng("wide.png", wide);
  // No size is given, so the longer side sets the scale: 600 down to 150 is a quarter, which makes
  // 300 into 75.
  const Result photo = Run("wide.png --colours 8");
  ASSERT_EQ(photo.exitCode, 0) << photo.err;
  EXPECT_EQ(photo.out.rfind("fitted into 150 x 150 as 150 x 75 stitches, ", 0), 0U) << photo.out;
  const auto scheme = test::ReadBytes((folder_ / "wide.scheme.bmp").string());
  EXPECT_EQ(SchemeSize(scheme), std::make_pair(1650, 825));

  // A BMP keeps its limit unless it is to be sized or reduced.
  Put("wide.bmp", wide);
  const Result bmp = Run("wide.bmp");
  // This picture also has 256 colours, but its size is reported first, and with code 3 rather than
  // the 1 for too many colours.
  EXPECT_EQ(bmp.exitCode, 3);
  EXPECT_EQ(bmp.err, "kanvik-cli: wide.bmp: Картинка больше 500 x 500 пикселов\n");
  const Result reduced = Run("wide.bmp --colours 8");
  ASSERT_EQ(reduced.exitCode, 0) << reduced.err;
  // The PNG and the BMP hold the same pixels, so once the BMP is to be reduced, both must give the
  // same chart to the byte.
  EXPECT_EQ(test::ReadBytes((folder_ / "wide.scheme.bmp").string()), scheme);
}

TEST_F(CliTest, ABmpOfMoreThan32ColoursIsRefusedWithAHintUnlessReduced) {
  Put("photo.bmp", Gradient(64, 48));
  // Sizing alone does not lift the limit for a BMP: with --width 32 it is still refused, as only
  // --colours asks for a reduction.
  for (const char* arguments : {"", " --width 32"}) {
    SCOPED_TRACE(arguments);
    const Result refused = Run(std::string("photo.bmp") + arguments);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "Ваша картинка более 32-х цветов\nUse --colours N (1 to 32) to reduce it to N thread colours.\n");
    EXPECT_TRUE(refused.out.empty());
  }
  EXPECT_EQ(Run("photo.bmp --colours 32").exitCode, 0);
}

// Stitches without a 4-neighbour of their own colour, over all stitches.
double LoneShare(const Picture& picture) {
  // Neighbours at the corners do not count: in a 2 x 2 chequerboard every stitch is lone and the
  // share is 1, while a row A, A, B gives 1/3. The position is tested before each look at a
  // neighbour, so nothing outside the picture is read. The picture must have at least one pixel,
  // or the division is 0 by 0.
  long lone = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const Colour c = picture.At(x, y);
      const bool joined = (x > 0 && picture.At(x - 1, y) == c) || (x + 1 < picture.width && picture.At(x + 1, y) == c) ||
                          (y > 0 && picture.At(x, y - 1) == c) || (y + 1 < picture.height && picture.At(x, y + 1) == c);
      if (!joined) ++lone;
    }
  return static_cast<double>(lone) / static_cast<double>(picture.pixels.size());
}

// The thread numbers a legend lists.
std::set<std::string> LegendThreads(const std::string& legend) {
  // Goes through all 32 possible entries and skips the missing ones and the cloth, which has no
  // thread number. Entries that share a thread count once, so the set can be smaller than the
  // number of colours.
  std::set<std::string> threads;
  for (int entry = 0; entry < 32; ++entry) {
    const std::vector<std::string> fields = LegendFields(legend, entry);
    if (fields.size() == 11 && !fields[2].empty()) threads.insert(fields[2]);
  }
  return threads;
}

TEST_F(CliTest, APhotoTakesTheDefaultsThePhotoDialogStartsFrom) {
  test::WriteBytes((folder_ / "photo.jpg").string(), test::EncodeJpeg(test::PhotoLike(600, 400, 7, 12)));
  const Result plain = Run("photo.jpg --preview p.png --oxs p.oxs --pdf p.pdf");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.out.rfind("fitted into 150 x 150 as 150 x 100 stitches, ", 0), 0U) << plain.out;
  EXPECT_TRUE(Exists("p.pdf"));
  // Spells out the defaults, 24 colours and a smallest area of 2, so a change to either default
  // shows up as a difference from the plain run.
  const Result asked = Run("photo.jpg --colours 24 --min-area 2 --preview q.png --oxs q.oxs");
  ASSERT_EQ(asked.exitCode, 0) << asked.err;
  EXPECT_EQ(test::ReadBytes((folder_ / "p.png").string()), test::ReadBytes((folder_ / "q.png").string()));
  EXPECT_EQ(test::ReadBytes((folder_ / "p.oxs").string()), test::ReadBytes((folder_ / "q.oxs").string()));

  // Lone stitches are cleaned up by default; --min-area 1 leaves them (some 150 of the 15,000).
  EXPECT_EQ(LoneShare(LoadPictureFile((folder_ / "p.png").string())), 0);
  ASSERT_EQ(Run("photo.jpg --min-area 1 --preview r.png").exitCode, 0);
  // The limit of 0.005 is 75 of the 15,000 stitches, about half of what is expected, so small
  // shifts in the photo's encoding do not fail the test. It also shows that the zero above is the
  // work of the clean-up and not of the photo.
  EXPECT_GT(LoneShare(LoadPictureFile((folder_ / "r.png").string())), 0.005);
}

// A drawing off-centre on a white ground: a block of bands, 80 x 70 from (30, 20) of 200 x 120.
Picture OnWhiteGround() {
  // Inside the block, 8 steps of red and 7 of blue make 56 colours, so the picture needs
  // --colours. Pixel (109, 89) gets red 40 + 7 * 25 = 215 and blue 240. Green stays at 60, so
  // nothing in the block can pass for the white ground.
  return test::MakePicture(200, 120, [](int x, int y) {
    if (x < 30 || x >= 110 || y < 20 || y >= 90) return kWhite;
    return MakeColour(static_cast<std::uint8_t>(40 + (x - 30) / 10 * 25), 60, static_cast<std::uint8_t>(y / 10 * 30));
  });
}

TEST_F(CliTest, PlainMarginsAreCutBeforeSizingUnlessKept) {
  PutPng("ground.png", OnWhiteGround());
  struct Case {
    const char* arguments;
    const char* sizing;  // the summary up to the colours
  };
  // The height tells whether the cut came first: 80 x 70 at width 40 is 35 high, while the uncut
  // 200 x 120 is 24 high. Sizing first and cutting later would leave fewer than the 40 stitches
  // asked for. With a cream cloth or none, the white ground is not cloth and stays.
  const Case cases[] = {
      {"--width 40", "margins cut to 80 x 70 pixels, resized to 40 x 35 stitches"},
      {"", "margins cut to 80 x 70 pixels"},
      {"--width 40 --keep-margins", "resized to 40 x 24 stitches"},
      // Near-white margins are cut on a white cloth, white ones are not on a cream one.
      {"--width 40 --cloth F3ECD8", "resized to 40 x 24 stitches"},
      {"--width 40 --cloth none", "resized to 40 x 24 stitches"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = Run(std::string("ground.png --colours 8 --preview p.png ") + c.arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind(std::string(c.sizing) + ", ", 0), 0U) << result.out;
  }
  // The drawing reaches every edge of the pattern cut to it.
  ASSERT_EQ(Run("ground.png --colours 8 --preview p.png").exitCode, 0);
  // The preview has one pixel for each stitch, so loading it gives the pattern's cells directly.
  const Picture cut = LoadPictureFile((folder_ / "p.png").string());
  ASSERT_EQ(cut.width, 80);
  ASSERT_EQ(cut.height, 70);
  for (const Colour colour : {cut.At(0, 0), cut.At(79, 0), cut.At(0, 69), cut.At(79, 69)}) EXPECT_NE(colour, kWhite);

  // Near-white, a step off white, is cloth too.
  PutPng("near.png", test::MakePicture(50, 40, [](int x, int y) {
           // The red square covers x from 10 to 39 and y from 5 to 34, the 30 x 30 pixels expected
           // below.
           return x >= 10 && x < 40 && y >= 5 && y < 35 ? MakeColour(200, 30, 40) : MakeColour(253, 252, 254);
         }));
  EXPECT_EQ(Run("near.png --colours 4 --legend k.csv").out.rfind("margins cut to 30 x 30 pixels, ", 0), 0U);
}

TEST_F(CliTest, APictureSmallerThanTheDefaultSizeIsNeverEnlarged) {
  test::WriteBytes((folder_ / "small.jpg").string(), test::EncodeJpeg(test::PhotoLike(128, 96, 3, 20)));
  // Both sides are under 150, so fitting changes nothing and the summary speaks of pixels, not of
  // a fitted size.
  const Result result = Run("small.jpg --scheme s.bmp");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.rfind("128 x 96 pixels, ", 0), 0U) << result.out;
  EXPECT_EQ(SchemeSize(test::ReadBytes((folder_ / "s.bmp").string())), std::make_pair(11 * 128, 11 * 96));
}

TEST_F(CliTest, AChartResizedKeepsItsThreads) {
  Put("blocks.bmp", Blocks());
  PutPng("blocks.png", Blocks());
  // Makes the list of threads at full size and also blocks.oxs, which is one of the input charts
  // below.
  ASSERT_EQ(Run("blocks.bmp --oxs blocks.oxs --legend whole.csv").exitCode, 0);
  // 25 colours, some of them nearest to one thread.
  const std::set<std::string> threads = LegendThreads(TextOf(folder_ / "whole.csv"));
  // Makes sure that there are enough different threads for the comparisons below to mean
  // something.
  ASSERT_GE(threads.size(), 15U);
  for (const char* picture : {"blocks.oxs", "blocks.png", "blocks.bmp"}) {
    // One size enlarges the chart and two shrink it. As 13 does not divide 40, some stitches fall
    // across the edge of a block, where mixing the colours could bring in a thread that the chart
    // does not have.
    for (const char* size : {"--width 60", "--width 13", "--height 7"}) {
      SCOPED_TRACE(std::string(picture) + " " + size);
      const Result result = Run(std::string(picture) + " --legend k.csv " + size);
      ASSERT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(result.out.rfind("resized to ", 0), 0U) << result.out;
      const std::set<std::string> resized = LegendThreads(TextOf(folder_ / "k.csv"));
      EXPECT_FALSE(resized.empty());
      // std::includes needs both ranges sorted, which a std::set is. It also holds for an empty
      // second range, hence the check just above. A subset is enough, because a small chart may
      // lose whole blocks.
      EXPECT_TRUE(std::includes(threads.begin(), threads.end(), resized.begin(), resized.end()));
    }
  }
  // Blocks of 8 x 6 pixels halved: each colour keeps its block.
  ASSERT_EQ(Run("blocks.oxs --width 20 --legend k.csv").exitCode, 0);
  // At half size every block still has 4 x 3 stitches, so none can vanish and the sets must be
  // equal, not just one within the other.
  EXPECT_EQ(LegendThreads(TextOf(folder_ / "k.csv")), threads);
}

}  // namespace
}  // namespace kanvik
