// Choosing the reader by extension, opening the file, and the icon and metafile checks.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "formats/bmp_reader.h"
#include "formats/picture_file.h"
#include "formats/picture_limits.h"
#include "photo_fixtures.h"
#include "raster/error.h"
#include "support/bmp_builder.h"
#include "support/scratch_folder.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

// An action that completes yields "no error", which differs from the messages expected here, so a
// missing refusal shows up as an ordinary mismatch. Exceptions of other types pass through to the
// test framework.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "no error";
}

// The extension is expected exactly as spelled in the name, without its dot, while the kind is
// chosen regardless of case.
struct NameCase {
  std::string name;
  std::string extension;
  std::optional<PictureKind> kind;  // none: refused with the extension message
};

// The last dot counts, so picture.bmp.JPG is a JPEG, and it counts only if no slash, backslash or
// colon follows it: in dir.v2/picture the dot belongs to the folder and the extension is empty. A
// near miss such as bmpx or pngx must not match by its beginning.
const std::vector<NameCase> kNames = {
    {"picture.bmp", "bmp", PictureKind::Bitmap},
    {"PICTURE.BMP", "BMP", PictureKind::Bitmap},
    {"C:\\Pictures\\old.photo.bMp", "bMp", PictureKind::Bitmap},
    {"/home/me/dir.v2/icon.ICO", "ICO", PictureKind::Icon},
    {"drawing.emf", "emf", PictureKind::Metafile},
    {"drawing.Wmf", "Wmf", PictureKind::Metafile},
    {"photo.png", "png", PictureKind::Png},
    {"PHOTO.PNG", "PNG", PictureKind::Png},
    {"picture.jpg", "jpg", PictureKind::Jpeg},
    {"picture.bmp.JPG", "JPG", PictureKind::Jpeg},
    {"photo.JpEg", "JpEg", PictureKind::Jpeg},
    {"drawing.gif", "gif", PictureKind::Gif},
    {"drawing.GIF", "GIF", PictureKind::Gif},
    {"photo.webp", "webp", PictureKind::Webp},
    {"photo.WebP", "WebP", PictureKind::Webp},
    {"photo.jpe", "jpe", std::nullopt},
    {"photo.tif", "tif", std::nullopt},
    {"photo.pngx", "pngx", std::nullopt},
    {"picture.bmpx", "bmpx", std::nullopt},
    {"picture", "", std::nullopt},
    {"picture.", "", std::nullopt},
    {"dir.v2/picture", "", std::nullopt},
    {"a.b\\c", "", std::nullopt},
    {"a.b:c", "", std::nullopt},
    {"", "", std::nullopt},
};

TEST(PictureNames, ExtensionChoosesTheReader) {
  for (const NameCase& name : kNames) {
    SCOPED_TRACE(name.name);
    EXPECT_EQ(PictureExtension(name.name), name.extension);
    if (name.kind) {
      EXPECT_EQ(KindForName(name.name), *name.kind);
    } else {
      // A name without an extension is refused through the same message with nothing after the
      // dot, so "picture" gives "(.)".
      EXPECT_EQ(MessageOf([&] { KindForName(name.name); }), "Unknown picture file extension (." + name.extension + ")");
    }
  }
}

class LoadPictureFileTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeScratchFolder("kanvik-reader"); }
  // Deleting needs write permission on the folder, not on the file, so the file stripped of its
  // permissions goes too. Symbolic links are removed themselves and their targets are left alone.
  void TearDown() override { fs::remove_all(folder_); }

  // Returns the full path so that writing a file and loading it fit into one expression.
  std::string Put(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    test::WriteBytes(PathOf(name), bytes);
    return PathOf(name);
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

TEST_F(LoadPictureFileTest, ReadsTheFileItsExtensionNames) {
  const Picture picture{2, 1, {MakeColour(1, 2, 3), MakeColour(250, 128, 0)}};
  EXPECT_EQ(LoadPictureFile(Put("PICTURE.BMP", test::Make24BitBmp(picture))).pixels, picture.pixels);
  // A bitmap named .ico is not an icon: the name alone chooses the reader.
  EXPECT_EQ(MessageOf([&] { LoadPictureFile(Put("picture.ico", test::Make24BitBmp(picture))); }),
            "Icon image is not valid");
}

// Photos are always read up to the photo limits; a BMP up to 500 x 500 unless asked for more.
TEST_F(LoadPictureFileTest, PhotoLimitsForPhotosAndForBitmapsWhenAsked) {
  // 501 is one pixel over the default bitmap width. Red repeats after 256 columns because of the
  // cast, which does no harm since the expected picture holds the same values.
  const Picture wide = test::MakePhoto(
      501, 2, [](int x, int y) { return MakeColour(static_cast<std::uint8_t>(x), 0, static_cast<std::uint8_t>(y)); });
  const std::string bmp = Put("wide.bmp", test::Make24BitBmp(wide));
  EXPECT_EQ(MessageOf([&] { LoadPictureFile(bmp); }), kPictureTooLargeMessage);
  EXPECT_EQ(LoadPictureFile(bmp, {.photoLimits = true}).pixels, wide.pixels);
  // 16385 is one over the photo limit. The different message shows that asking for photo limits
  // raises the bound and does not remove it.
  EXPECT_EQ(MessageOf([&] {
              DecodePicture(test::MakeBmp({.width = 16385, .height = 1}), PictureKind::Bitmap, {.photoLimits = true});
            }),
            kPhotoTooLargeMessage);
  const std::vector<std::uint8_t> png = test::PhotoFixture("png-rgb.png");
  EXPECT_EQ(LoadPictureFile(Put("PHOTO.PNG", png)).pixels, DecodePicture(png, PictureKind::Png).pixels);
}

// The error's message, and the system's reason beside it.
std::pair<std::string, std::string> FailureOf(const std::function<void()>& action) {
  // Works like MessageOf but keeps the system's reason, so a test can tell apart failures that
  // share the message "Cannot open file".
  try {
    action();
  } catch (const Error& error) {
    return {error.what(), error.SystemReason()};
  }
  return {"no error", ""};
}

TEST_F(LoadPictureFileTest, FileThatCannotBeOpened) {
  fs::create_directories(folder_ / "pictures.bmp");
  const std::string locked = Put("locked.bmp", {'B', 'M'});
  // The file still exists but cannot be opened, which separates a permission failure from a
  // missing file.
  fs::permissions(locked, fs::perms::none);
  struct Case {
    std::string name;
    std::string reason;
  };
  std::vector<Case> cases = {{"missing.bmp", "No such file or directory"},
                             {"missing.ico", "No such file or directory"},
                             {"missing.WMF", "No such file or directory"},
                             {"pictures.bmp", "Is a directory"}};
  // Root reads a file whatever its permission bits.
  if (geteuid() != 0) cases.push_back({"locked.bmp", "Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FailureOf([&] { LoadPictureFile(PathOf(c.name)); }),
              std::make_pair("Cannot open file " + PathOf(c.name), c.reason));
  }
  // The extension is examined before the file is opened.
  EXPECT_EQ(MessageOf([&] { LoadPictureFile(PathOf("missing.tif")); }), "Unknown picture file extension (.tif)");
}

// A FIFO, a device or a socket named *.bmp is refused before anything is read from it. Opening
// a FIFO for reading blocks until a writer comes, so the load runs on a thread of its own: a
// regression fails after a few seconds instead of hanging, and the writer opened then lets the
// blocked thread go.
TEST_F(LoadPictureFileTest, AnythingButARegularFileIsRefusedWithoutBlocking) {
  const std::string fifo = PathOf("fifo.bmp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = PathOf("device.bmp");
  // The link leads to an endless device, so a loader that merely read to the end would never
  // finish by itself.
  fs::create_symlink("/dev/zero", device);
  const std::string linked = PathOf("linked.bmp");
  // A link to a regular file must still load, so the check has to look at the target and not at
  // the link.
  fs::create_symlink(Put("real.bmp", test::Make24BitBmp({1, 1, {kWhite}})), linked);

  for (const std::string& name : {fifo, device}) {
    SCOPED_TRACE(name);
    // The detached thread shares ownership of the promise and copies the name, so both stay alive
    // for it even if this iteration is left first.
    auto failure = std::make_shared<std::promise<std::pair<std::string, std::string>>>();
    std::future<std::pair<std::string, std::string>> outcome = failure->get_future();
    std::thread([failure, name] { failure->set_value(FailureOf([&] { LoadPictureFile(name); })); }).detach();
    if (outcome.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the load is still blocked after 5 s";
      // Opening the FIFO for writing releases a reader blocked in its own open, and closing it at
      // once gives that reader an end of file. Without O_NONBLOCK this open could itself block
      // when no reader is waiting.
      if (const int writer = open(name.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) close(writer);
      // The load must finish before the test ends, because TearDown deletes the folder it is
      // working in.
      outcome.wait();
      continue;
    }
    EXPECT_EQ(outcome.get(), std::make_pair("Cannot open file " + name, std::string("Not a regular file")));
  }
  EXPECT_EQ(LoadPictureFile(linked).pixels, std::vector<Colour>{kWhite});
}

TEST_F(LoadPictureFileTest, TextFileNamedBmp) {
  const std::string text = "Not a picture, just some text in a file.\n";
  EXPECT_EQ(MessageOf([&] {
              LoadPictureFile(Put("long.bmp", {text.begin(), text.end()}));
            }),
            "Bitmap image is not valid");
  // Three bytes are fewer than the 14 of a BMP file header, so the file is reported as cut short
  // even though its first letters are wrong as well.
  EXPECT_EQ(MessageOf([&] { LoadPictureFile(Put("short.bmp", {'h', 'i', '\n'})); }), "Stream read error");
}

// Only the first 32 MiB of a file are read: a picture whose pixels lie further on reads from
// memory, but from the file it is a cut file.
TEST_F(LoadPictureFileTest, ReadsNoMoreThanThirtyTwoMebibytes) {
  // 33 MiB is 34603008 bytes, one MiB beyond what is read from a file.
  constexpr std::uint32_t kFar = 33u << 20;
  std::vector<std::uint8_t> file =
      test::MakeBmp({.width = 1, .height = 1, .pixelData = {1, 2, 3, 0}, .pixelOffset = kFar});
  // Zeros go in front of the last four bytes, the pixel row, until that row starts exactly at
  // kFar. With 54 bytes of headers, for example, 34602954 zeros are inserted. The size is read
  // before the vector grows.
  file.insert(file.end() - 4, kFar - (file.size() - 4), 0);
  // Decoding from memory must succeed first; otherwise the refusal below could come from a badly
  // built file instead of the read limit. The bytes 1, 2, 3 are blue, green and red, hence the
  // reversed colour.
  ASSERT_EQ(DecodeBmp(file).pixels, std::vector<Colour>{MakeColour(3, 2, 1)});
  EXPECT_EQ(MessageOf([&] { LoadPictureFile(Put("far.bmp", file)); }), "Stream read error");
}

// --- icons and metafiles: checked, then discarded as the empty picture ---

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  // Writes the low byte first, so 0x1234 in two bytes becomes 0x34, 0x12. At most four bytes may
  // be asked for, since shifting a 32-bit value by 32 is undefined.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Both values are written into the directory unchecked, so a case can claim data that the file
// does not hold. The offset counts from the start of the file.
struct IconEntry {
  std::uint32_t size;
  std::uint32_t offset;
};

std::vector<std::uint8_t> IconFile(std::uint16_t reserved, std::uint16_t type, std::uint16_t count,
                                   const std::vector<IconEntry>& entries, std::size_t dataBytes) {
  // The header takes 6 bytes and an entry 16, so the data starts at 22 with one entry and at 38
  // with two. The count is passed separately from the entries so that the two can disagree.
  std::vector<std::uint8_t> out;
  PutWord(out, reserved, 2);
  PutWord(out, type, 2);
  PutWord(out, count, 2);
  for (const IconEntry& entry : entries) {
    for (const std::uint8_t b : {16, 16, 0, 0}) out.push_back(b);  // 16 x 16, no palette, reserved
    PutWord(out, 1, 2);
    PutWord(out, 32, 2);
    PutWord(out, entry.size, 4);
    PutWord(out, entry.offset, 4);
  }
  // The image data is mere filler, so the accepted cases show that the check does not depend on a
  // real image behind the directory.
  out.resize(out.size() + dataBytes, 0xAA);
  return out;
}

// An enhanced metafile's header record: type 1, its size, the signature at offset 40.
std::vector<std::uint8_t> EnhancedMetafile(std::uint32_t type, std::uint32_t recordSize, std::uint32_t signature,
                                           std::size_t fileBytes) {
  std::vector<std::uint8_t> out;
  PutWord(out, type, 4);
  PutWord(out, recordSize, 4);
  // Eight bytes are written so far; 32 zeros bring the signature to its offset.
  out.resize(40, 0);
  PutWord(out, signature, 4);
  // The real file length is independent of the size the record claims, which lets a case put the
  // header's end before, at or beyond the end of the file.
  out.resize(fileBytes, 0);
  return out;
}

// A placeable metafile: key, handle, bounds, units per inch, reserved, checksum, then the
// Windows metafile header.
std::vector<std::uint8_t> PlaceableMetafile(std::uint32_t key, std::uint16_t checksumError, std::size_t headerBytes) {
  std::vector<std::uint8_t> out;
  PutWord(out, key, 4);
  for (const std::uint32_t word : {0u, 0u, 0u, 1000u, 800u, 1440u, 0u, 0u}) PutWord(out, word, 2);
  std::uint16_t sum = 0;
  // The checksum is the exclusive or of the ten little-endian words before it, so it must be
  // computed while the vector holds just those 20 bytes. For the key 0x9AC6CDD7 and these bounds
  // it comes to 0x5279. The shift binds tighter than the or, so the second byte becomes the high
  // half.
  for (std::size_t i = 0; i < out.size(); i += 2) sum ^= static_cast<std::uint16_t>(out[i] | out[i + 1] << 8);
  // An error of 0 keeps the sum correct, and any other value flips exactly its set bits.
  PutWord(out, sum ^ checksumError, 2);
  for (const std::uint32_t word : {1u, 9u, 0x300u, 100u, 0u, 0u, 5u, 0u, 0u}) PutWord(out, word, 2);
  // The placeable part is 22 bytes and the header after it 18. Asking for 17 cuts off the last
  // header byte, while 60 appends 42 zero bytes.
  out.resize(22 + headerBytes, 0);
  return out;
}

struct ContentCase {
  std::string name;
  PictureKind kind;
  std::vector<std::uint8_t> bytes;
  std::string outcome;  // "" for the empty picture, else the message
};

const std::string kNoIcon = "Icon image is not valid";
const std::string kNoMetafile = "Metafile is not valid";

// For the enhanced metafiles 88 is the smallest header accepted, 87 is refused, 108 exactly fills
// the file and 109 runs one byte past it. The placeable case with a changed key gets a checksum
// computed over that key, so the key alone is at fault.
std::vector<ContentCase> ContentCases() {
  const std::uint32_t kEmf = 0x464D4520;
  const std::uint32_t kKey = 0x9AC6CDD7;
  // One icon image of 40 bytes at 22 ends at 62, the file's length; 41 bytes end one past it. With
  // two images the first runs from 38 to 78 and the second to 86, again the end. In the wrapping
  // case 0xFFFFFFF0 plus 40 is 24 in 32 bits, which would look like a valid end, so the bounds
  // check must not let the sum overflow.
  return {
      {"IconOneImage", PictureKind::Icon, IconFile(0, 1, 1, {{40, 22}}, 40), ""},
      {"IconTwoImages", PictureKind::Icon, IconFile(0, 1, 2, {{40, 38}, {8, 78}}, 48), ""},
      {"IconReservedNotZero", PictureKind::Icon, IconFile(1, 1, 1, {{40, 22}}, 40), kNoIcon},
      {"CursorNotIcon", PictureKind::Icon, IconFile(0, 2, 1, {{40, 22}}, 40), kNoIcon},
      {"IconWithNoImages", PictureKind::Icon, IconFile(0, 1, 0, {}, 40), kNoIcon},
      {"IconDirectoryCutShort", PictureKind::Icon, IconFile(0, 1, 2, {{40, 22}}, 0), kNoIcon},
      {"IconDataPastTheEnd", PictureKind::Icon, IconFile(0, 1, 1, {{41, 22}}, 40), kNoIcon},
      {"IconDataOffsetWrapsAround", PictureKind::Icon, IconFile(0, 1, 1, {{40, 0xFFFFFFF0}}, 40), kNoIcon},
      {"IconEmptyImage", PictureKind::Icon, IconFile(0, 1, 1, {{0, 22}}, 40), kNoIcon},
      {"IconTooShortForItsHeader", PictureKind::Icon, {0, 0, 1}, kNoIcon},
      {"EmptyIcon", PictureKind::Icon, {}, kNoIcon},

      {"Enhanced", PictureKind::Metafile, EnhancedMetafile(1, 88, kEmf, 108), ""},
      {"EnhancedHeaderFillsTheFile", PictureKind::Metafile, EnhancedMetafile(1, 108, kEmf, 108), ""},
      {"EnhancedHeaderTooSmall", PictureKind::Metafile, EnhancedMetafile(1, 87, kEmf, 108), kNoMetafile},
      {"EnhancedHeaderPastTheEnd", PictureKind::Metafile, EnhancedMetafile(1, 109, kEmf, 108), kNoMetafile},
      {"EnhancedWithoutSignature", PictureKind::Metafile, EnhancedMetafile(1, 88, 0x464D4521, 108), kNoMetafile},
      {"EnhancedFirstRecordNotHeader", PictureKind::Metafile, EnhancedMetafile(2, 88, kEmf, 108), kNoMetafile},
      {"Placeable", PictureKind::Metafile, PlaceableMetafile(kKey, 0, 18), ""},
      {"PlaceableWithRecords", PictureKind::Metafile, PlaceableMetafile(kKey, 0, 60), ""},
      {"PlaceableBadChecksum", PictureKind::Metafile, PlaceableMetafile(kKey, 0x0100, 18), kNoMetafile},
      {"PlaceableWrongKey", PictureKind::Metafile, PlaceableMetafile(kKey ^ 1, 0, 18), kNoMetafile},
      {"PlaceableHeaderCutShort", PictureKind::Metafile, PlaceableMetafile(kKey, 0, 17), kNoMetafile},
      {"MetafileBitmapInstead", PictureKind::Metafile, test::Make24BitBmp({1, 1, {kWhite}}), kNoMetafile},
      {"EmptyMetafile", PictureKind::Metafile, {}, kNoMetafile},
  };
}

TEST(IconsAndMetafiles, CheckedAndGiveTheEmptyPicture) {
  for (const ContentCase& content : ContentCases()) {
    SCOPED_TRACE(content.name);
    try {
      const Picture picture = DecodePicture(content.bytes, content.kind);
      // A file that should have been refused arrives here and fails because its expected outcome
      // is a message. In the other direction, an unexpected refusal is compared with "" in the
      // handler, so both mistakes are caught.
      EXPECT_EQ(content.outcome, "");
      EXPECT_TRUE(picture.Empty() && picture.width == 0 && picture.height == 0 && picture.pixels.empty());
    } catch (const Error& error) {
      EXPECT_EQ(error.what(), content.outcome);
    }
  }
}

// Both metafile extensions take either kind of metafile: the content tells them apart.
TEST_F(LoadPictureFileTest, MetafileKindIsToldByContent) {
  // The record size equals the file size, so this is the shortest enhanced metafile that passes.
  const std::vector<std::uint8_t> enhanced = EnhancedMetafile(1, 88, 0x464D4520, 88);
  const std::vector<std::uint8_t> placeable = PlaceableMetafile(0x9AC6CDD7, 0, 18);
  // Each extension is loaded with both contents, four loads in all, so a reader that trusted the
  // extension would fail on two of them.
  for (const std::string name : {"a.emf", "b.wmf"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(LoadPictureFile(Put("enhanced-" + name, enhanced)).Empty());
    EXPECT_TRUE(LoadPictureFile(Put("placeable-" + name, placeable)).Empty());
  }
}

}  // namespace
}  // namespace kanvik
