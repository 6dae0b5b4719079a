#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>

#include "engine/test_pictures.h"
#include "formats/bmp_writer.h"
#include "formats/file_save.h"
#include "formats/same_file.h"
#include "formats/scheme_files.h"
#include "raster/error.h"
#include "scheme/engine.h"
#include "support/bmp_builder.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}
std::uint16_t U16At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

struct HeaderCase {
  const char* name;
  std::vector<std::uint8_t> file;
  std::uint32_t size, offBits, width, height, bitCount, imageSize, coloursUsed;
};

void ExpectHeader(const HeaderCase& c) {
  SCOPED_TRACE(c.name);
  const std::vector<std::uint8_t>& f = c.file;
  ASSERT_EQ(f.size(), c.size);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(U32At(f, 2), c.size);
  EXPECT_EQ(U32At(f, 6), 0U);
  EXPECT_EQ(U32At(f, 10), c.offBits);
  EXPECT_EQ(U32At(f, 14), 40U);
  EXPECT_EQ(U32At(f, 18), c.width);
  EXPECT_EQ(U32At(f, 22), c.height);
  EXPECT_EQ(U16At(f, 26), 1);
  EXPECT_EQ(U16At(f, 28), c.bitCount);
  EXPECT_EQ(U32At(f, 30), 0U);
  EXPECT_EQ(U32At(f, 34), c.imageSize);
  EXPECT_EQ(U32At(f, 38), 0U);
  EXPECT_EQ(U32At(f, 42), 0U);
  EXPECT_EQ(U32At(f, 46), c.coloursUsed);
  EXPECT_EQ(U32At(f, 50), 0U);
}

std::vector<std::uint8_t> SchemeFileOf(int width, int height) {
  Engine engine;
  engine.Open(test::MakePicture(width, height, [](int x, int) { return x % 2 ? kWhite : kBlack; }));
  return SchemeFile(engine.SchemeImage());
}

TEST(BmpWriter, FileLayouts) {
  Engine engine;
  engine.Open(test::MakePicture(2, 2, [](int x, int) { return static_cast<Colour>(x); }));
  ExpectHeader({"1 x 1 scheme", SchemeFileOf(1, 1), 106, 62, 11, 11, 1, 44, 2});
  ExpectHeader({"3 x 2 scheme", SchemeFileOf(3, 2), 238, 62, 33, 22, 1, 176, 2});
  ExpectHeader({"table", TableFile(engine.TableImage()), 54 + 1260 * 129, 54, 420, 129, 24, 1260 * 129, 0});
}

TEST(BmpWriter, SchemeFileHoldsBlackWhiteTableAndRowsBottomFirst) {
  const std::vector<std::uint8_t> file = SchemeFileOf(1, 1);
  ASSERT_EQ(file.size(), 106U);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54, file.begin() + 62),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}));
  // Bottom row first: row 10 is white, row 9 has the dot of the square's vertical pair,
  // ...; the top row (last stored) is the dotted line #.#.#.#.#.#
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 62, file.begin() + 66),
            (std::vector<std::uint8_t>{0xFF, 0xE0, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 66, file.begin() + 70),
            (std::vector<std::uint8_t>{0x7F, 0xE0, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(file.end() - 4, file.end()), (std::vector<std::uint8_t>{0x55, 0x40, 0, 0}));
}

TEST(BmpWriter, TablePixelsAreBlueGreenRedBottomRowFirst) {
  Engine engine;
  engine.Open(test::MakePicture(1, 1, [](int, int) { return MakeColour(0x11, 0x22, 0x33); }));
  const std::vector<std::uint8_t> file = TableFile(engine.TableImage());
  // Row 0 of the image (entry 0's block, column 12) is the last stored row.
  const std::size_t topRow = 54 + 1260 * 128;
  const std::size_t column12 = topRow + std::size_t{12} * 3;
  EXPECT_EQ(file[column12], 0x33);
  EXPECT_EQ(file[column12 + 1], 0x22);
  EXPECT_EQ(file[column12 + 2], 0x11);
  EXPECT_EQ(file[topRow], 0xFF);  // column 0 is white
}

TEST(BmpWriter, EmptySchemeIsAnEmptyFile) {
  Engine engine;
  engine.Open(Picture{});
  EXPECT_TRUE(SchemeFile(engine.SchemeImage()).empty());
  EXPECT_EQ(TableFile(engine.TableImage()).size(), 54U + 1260 * 129);
}

class SaveTest : public testing::Test {
 protected:
  void SetUp() override {
    // Named after this process and test, so that runs side by side never share it.
    folder_ = test::MakeScratchFolder("kanvik-save");
  }
  void TearDown() override {
    TearDownMount();
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  static std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> FilesInFolder() const { return FilesIn(folder_); }
  // The error's message, and the reason the system gave beside it.
  static void ExpectMessage(const std::function<void()>& action, const std::string& message,
                            const std::string& reason) {
    try {
      action();
      ADD_FAILURE() << "no error; expected " << message;
    } catch (const Error& error) {
      EXPECT_EQ(error.what(), message);
      EXPECT_EQ(error.SystemReason(), reason);
    }
  }
  // A tmpfs of `options` mounted in the folder (only root can), unmounted when the test ends.
  std::optional<fs::path> MountTmpfs(const std::string& options) {
    disk_.emplace(folder_ / "tiny", options);
    if (!disk_->Mounted()) return std::nullopt;
    return disk_->Path();
  }
  void TearDownMount() { disk_.reset(); }

  fs::path folder_;
  std::optional<test::SmallDisk> disk_;
};

TEST_F(SaveTest, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  const std::string target = PathOf("scheme.bmp");
  test::WriteBytes(target, std::vector<std::uint8_t>(5000, 7));
  const std::vector<std::uint8_t> bytes = {'B', 'M', 1, 2, 3};
  SaveFileReplacing(target, bytes);
  EXPECT_EQ(test::ReadBytes(target), bytes);
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"scheme.bmp"});
  SaveFileReplacing(target, {});
  EXPECT_TRUE(test::ReadBytes(target).empty());
}

TEST_F(SaveTest, CreatesANewFileAndWritesThroughASymbolicLink) {
  const std::string fresh = PathOf("new.bmp");
  SaveFileReplacing(fresh, std::vector<std::uint8_t>{'B', 'M'});
  EXPECT_EQ(test::ReadBytes(fresh), (std::vector<std::uint8_t>{'B', 'M'}));

  const std::string link = PathOf("link.bmp");
  fs::create_symlink(fresh, link);
  SaveFileReplacing(link, std::vector<std::uint8_t>{1, 2, 3});
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(test::ReadBytes(fresh), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"link.bmp", "new.bmp"}));
}

TEST_F(SaveTest, ReadOnlyTargetIsRefusedAndKept) {
  const std::string target = PathOf("kept.bmp");
  const std::vector<std::uint8_t> old(300, 9);
  test::WriteBytes(target, old);
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ExpectMessage([&] { SaveFileReplacing(target, std::vector<std::uint8_t>(10, 1)); }, "Cannot create file " + target,
                "Permission denied");
  EXPECT_EQ(test::ReadBytes(target), old);
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"kept.bmp"});
}

TEST_F(SaveTest, MissingFolderOrAFolderAsTargetCannotBeCreated) {
  const std::pair<std::string, std::string> cases[] = {
      {PathOf("no-such-folder/scheme.bmp"), "No such file or directory"},
      {folder_.string(), "Is a directory"},
      {folder_.string() + "/", "Is a directory"},
  };
  for (const auto& [target, reason] : cases) {
    SCOPED_TRACE(target);
    const auto save = [&name = target] { SaveFileReplacing(name, std::vector<std::uint8_t>(10, 1)); };
    ExpectMessage(save, "Cannot create file " + target, reason);
  }
  EXPECT_TRUE(FilesInFolder().empty());
}

// 122 Cyrillic letters of two bytes each and "a.bmp": 249 bytes, within the 255 a name may have
// here, but not if the temporary name were built from it.
TEST_F(SaveTest, NameNearTheLongestAFolderTakesSaves) {
  std::string name;
  for (int i = 0; i < 122; ++i) name += "ж";
  name += "a.bmp";
  ASSERT_EQ(name.size(), 249U);
  const std::vector<std::uint8_t> bytes(100, 5);
  SaveFileReplacing(PathOf(name), bytes);
  SaveFileReplacing(PathOf(name), bytes);  // over the file, as a second save does
  EXPECT_EQ(test::ReadBytes(PathOf(name)), bytes);
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{name});
}

// Each save takes a temporary name of its own, so saves running side by side into one folder
// neither share one nor leave one behind.
TEST_F(SaveTest, SavesSideBySideIntoOneFolderKeepTheirOwnBytes) {
  constexpr int kSavers = 8;
  constexpr int kRounds = 25;
  std::vector<std::thread> savers;
  savers.reserve(kSavers);
  for (int saver = 0; saver < kSavers; ++saver) {
    savers.emplace_back([this, saver] {
      const std::vector<std::uint8_t> bytes(4096 + saver, static_cast<std::uint8_t>(saver));
      for (int round = 0; round < kRounds; ++round) SaveFileReplacing(PathOf(std::to_string(saver) + ".bmp"), bytes);
    });
  }
  for (std::thread& saver : savers) saver.join();
  std::vector<std::string> expected;
  for (int saver = 0; saver < kSavers; ++saver) {
    const std::string name = std::to_string(saver) + ".bmp";
    expected.push_back(name);
    EXPECT_EQ(test::ReadBytes(PathOf(name)), std::vector<std::uint8_t>(4096 + saver, static_cast<std::uint8_t>(saver)));
  }
  EXPECT_EQ(FilesInFolder(), expected);
}

// A folder that takes no new file but holds a writable target: the target is written in place.
// Without root a folder without write permission does it; root writes such a folder anyway, so
// there a tmpfs with room for just one file stands in.
TEST_F(SaveTest, FolderTakingNoNewFileHasAnExistingTargetWrittenInPlace) {
  fs::path folder = folder_;
  std::string reason = "Permission denied";
  const std::vector<std::uint8_t> old(3000, 3);
  if (geteuid() == 0) {
    const std::optional<fs::path> mounted = MountTmpfs("size=64k,nr_inodes=2");
    if (!mounted) GTEST_SKIP() << "cannot mount a tmpfs here, and root is not kept out of a read-only folder";
    folder = *mounted;
    reason = "No space left on device";
  }
  const std::string target = (folder / "scheme.bmp").string();
  test::WriteBytes(target, old);
  if (geteuid() != 0) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

  const std::vector<std::uint8_t> bytes(1000, 8);
  SaveFileReplacing(target, bytes);
  EXPECT_EQ(test::ReadBytes(target), bytes);
  const std::string fresh = (folder / "new.bmp").string();
  ExpectMessage([&] { SaveFileReplacing(fresh, bytes); }, "Cannot create file " + fresh, reason);
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"scheme.bmp"});
}

// One file under every name that leads to it, whether it exists or is yet to be written.
TEST_F(SaveTest, SameFileSeesOneFileUnderEveryName) {
  test::WriteBytes(PathOf("a.bmp"), {1});
  test::WriteBytes(PathOf("b.bmp"), {1});
  fs::create_hard_link(PathOf("a.bmp"), PathOf("hard.bmp"));
  fs::create_symlink(PathOf("a.bmp"), PathOf("soft.bmp"));
  fs::create_directories(folder_ / "real");
  fs::create_directory_symlink(folder_ / "real", folder_ / "linked");
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {PathOf("a.bmp"), PathOf("real/../a.bmp"), true},
      {PathOf("a.bmp"), PathOf("hard.bmp"), true},
      {PathOf("soft.bmp"), PathOf("a.bmp"), true},
      {PathOf("a.bmp"), PathOf("b.bmp"), false},
      {PathOf("new.bmp"), PathOf("./new.bmp"), true},
      {PathOf("linked/new.bmp"), PathOf("real/new.bmp"), true},
      {PathOf("new.bmp"), PathOf("other.bmp"), false},
      {PathOf("new.bmp"), PathOf("a.bmp"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " and " + c.b);
    EXPECT_EQ(SameFile(c.a, c.b), c.same);
  }
}

// Written in place without room for the new content, the save is refused before a byte changes:
// short of room for most of it, or for its last page alone. Content that just fits is written.
TEST_F(SaveTest, InPlaceWithoutRoomIsRefusedAndKeepsTheOldFileByteForByte) {
  const std::optional<fs::path> mounted = MountTmpfs("size=64k,nr_inodes=2");
  if (!mounted) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const std::string target = (*mounted / "table.bmp").string();
  std::vector<std::uint8_t> old(18542);
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  test::WriteBytes(target, old);
  const auto page = static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE));
  const std::uintmax_t room = fs::space(*mounted).available;
  const std::uintmax_t pagesOfOld = (old.size() + page - 1) / page * page;

  for (const std::uintmax_t size : {std::uintmax_t{200000}, pagesOfOld + room + 1}) {
    SCOPED_TRACE(size);
    ExpectMessage([&] { SaveFileReplacing(target, std::vector<std::uint8_t>(size, 1)); }, "Stream write error",
                  "No space left on device");
    EXPECT_EQ(test::ReadBytes(target), old);
    EXPECT_EQ(fs::space(*mounted).available, room);
  }
  const std::vector<std::uint8_t> fits(pagesOfOld + room, 2);
  SaveFileReplacing(target, fits);
  EXPECT_EQ(test::ReadBytes(target), fits);
  EXPECT_EQ(FilesIn(*mounted), std::vector<std::string>{"table.bmp"});
}

// A full disk: a tiny tmpfs, which only root can mount.
TEST_F(SaveTest, DiskFullIsAStreamWriteErrorAndKeepsTheOldFile) {
  const std::optional<fs::path> mountPoint = MountTmpfs("size=64k");
  if (!mountPoint) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const std::string target = (*mountPoint / "scheme.bmp").string();
  const std::vector<std::uint8_t> old(20000, 3);
  test::WriteBytes(target, old);
  ExpectMessage([&] { SaveFileReplacing(target, std::vector<std::uint8_t>(200000, 1)); }, "Stream write error",
                "No space left on device");
  EXPECT_EQ(test::ReadBytes(target), old);
  EXPECT_EQ(FilesIn(*mountPoint), std::vector<std::string>{"scheme.bmp"});
}

}  // namespace
}  // namespace kanvik
