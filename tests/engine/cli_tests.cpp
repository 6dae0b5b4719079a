/*
 * Runs the built command-line program through the shell and checks its exit code, both output
 * streams and the files it leaves. Each test has its own empty folder: pictures are put there
 * first, then the program runs from inside it, so relative names in the arguments resolve there.
 * One test also takes an Engine through the same actions in process and compares the files byte
 * for byte. The others cover output names, failures and usage errors.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/picture_file.h"
#include "formats/scheme_files.h"
#include "scheme/engine.h"
#include "support/bmp_builder.h"
#include "test_pictures.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

struct Result {
  int exitCode;
  std::string out;
  std::string err;
};

std::string TextOf(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps tests that run side by side out of each other's folders. Removing the
    // folder before creating it clears what a run killed before TearDown left.
    folder_ = fs::temp_directory_path() /
              ("kanvik-cli-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  Result Run(const std::string& arguments) const {
    const std::string command =
        "cd '" + folder_.string() + "' && '" KANVIK_CLI_PATH "' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // A program ended by a signal has no exit code and becomes -1, which no test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TextOf(folder_ / "out.txt"), TextOf(folder_ / "err.txt")};
  }
  std::string Put(const std::string& name, const Picture& picture) const {
    test::WriteBytes((folder_ / name).string(), test::Make24BitBmp(picture));
    return (folder_ / name).string();
  }
  bool Exists(const std::string& name) const { return fs::exists(folder_ / name); }

  fs::path folder_;
};

// 5 by 5 blocks of 8 x 6 pixels, each in its own colour: 25 areas of 48 cells, so a threshold of
// 20 frames them all.
Picture Blocks() {
  return test::MakePicture(40, 30, [](int x, int y) {
    return MakeColour(static_cast<std::uint8_t>(x / 8 * 40), static_cast<std::uint8_t>(y / 6 * 40), 9);
  });
}

TEST_F(CliTest, WritesWhatTheEngineDrawsForTheSameActions) {
  const std::string picture = Put("blocks.bmp", Blocks());
  const Result result = Run("blocks.bmp --swap 0:3 --swap 3:17 --outline 20");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "40 x 30 pixels, 25 colours, 25 areas framed; wrote blocks.scheme.bmp and blocks.table.bmp\n");

  Engine engine;
  engine.Open(LoadPictureFile(picture));
  // The two swaps share number 3, so exchanging their order would give another assignment.
  engine.SwapSymbols(0, 3);
  engine.SwapSymbols(3, 17);
  engine.OutlinePass(20);
  EXPECT_EQ(test::ReadBytes((folder_ / "blocks.scheme.bmp").string()), SchemeFile(engine));
  EXPECT_EQ(test::ReadBytes((folder_ / "blocks.table.bmp").string()), TableFile(engine));
}

TEST_F(CliTest, NamedOutputFilesAndNoOutlinePass) {
  Put("in.BMP", Blocks());
  const Result result = Run("in.BMP --scheme s.bmp --table t.ico");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("0 areas framed"), std::string::npos);
  // The name does not choose the format: a table called .ico still begins with the B of a bitmap's
  // signature.
  EXPECT_EQ(test::ReadBytes((folder_ / "t.ico").string()).at(0), 'B');
  EXPECT_TRUE(Exists("s.bmp"));
  EXPECT_FALSE(Exists("in.scheme.bmp"));
}

TEST_F(CliTest, FailuresExitWithTheirCodeAndWriteNothing) {
  Put("many.bmp", test::MakePicture(33, 1, [](int x, int) { return static_cast<Colour>(x); }));
  Put("ok.bmp", Blocks());
  struct Case {
    const char* arguments;
    int exitCode;
    std::string message;
  };
  // ok.tif was never put in the folder, so its message shows that the extension is refused before
  // the file is looked for. The last case fails on the scheme, and no table may be left behind
  // either.
  const std::vector<Case> cases = {
      {"many.bmp", 1, "Ваша картинка более 32-х цветов\n"},
      {"missing.bmp", 3, "Cannot open file " + (folder_ / "missing.bmp").string() + "\n"},
      {"ok.tif", 3, "Unknown picture file extension (.tif)\n"},
      {"ok.bmp --scheme no/such/s.bmp", 3, "Cannot create file " + (folder_ / "no/such/s.bmp").string() + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, c.message);
    EXPECT_TRUE(result.out.empty());
    EXPECT_FALSE(Exists("many.scheme.bmp") || Exists("many.table.bmp") || Exists("ok.table.bmp"));
  }
}

TEST_F(CliTest, BadUsageExitsWithTwoAndShowsTheUsage) {
  Put("ok.bmp", Blocks());
  for (const char* arguments : {"", "ok.bmp --outline", "ok.bmp --outline 32768", "ok.bmp --outline -1",
                                "ok.bmp --swap 0:32", "ok.bmp --swap 1-2", "ok.bmp --frobnicate", "ok.bmp ok.bmp"}) {
    SCOPED_TRACE(arguments);
    const Result result = Run(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("Usage: kanvik-cli PICTURE"), std::string::npos);
    EXPECT_FALSE(Exists("ok.scheme.bmp"));
  }
  const Result help = Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  // rfind from position 0 matches only at the start. Help goes to standard output, bad usage to
  // standard error.
  EXPECT_EQ(help.out.rfind("Usage: kanvik-cli PICTURE", 0), 0U);
}

}  // namespace
}  // namespace kanvik
