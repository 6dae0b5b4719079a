// The BMP Suite: every good file read to its reference pixels, every other file given the
// outcome docs/bmp-conformance.md states for it. The folders are listed from disk, so a file
// added to the suite without an outcome fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/picture_file.h"
#include "raster/error.h"
#include "raster/over_limit.h"
#include "support/bmp_suite.h"
#include "support/sha256.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

// Compares what the reader makes of the suite's files on disk with two sources of expectations: a
// file of reference pixels for folder g, and the table below for folders b and q. The tests list a
// folder, look each name up, load it and compare, then go through the expectations to find entries
// whose file is gone. Names of the form folder/file are the shared key, used in the listing, the
// reference map, the table and the paths to load. A refusal arrives as a thrown Error whose text
// is part of what is compared.
const fs::path kSuite = test::BmpSuiteFolder();

// Not a message of the reader: it stands for success, so that reading and refusing can be compared
// as one string.
constexpr const char* kRead = "read";
constexpr const char* kNotValid = "Bitmap image is not valid";
constexpr const char* kCut = "Stream read error";

// Names such as "g/pal1.bmp" of the files in one folder of the suite.
std::vector<std::string> SuiteFiles(const std::string& folder) {
  std::vector<std::string> names;
  // The extension must match exactly, and subfolders are not entered. The name is joined with a
  // plain slash because it has to equal the keys of the expectations.
  for (const fs::directory_entry& entry : fs::directory_iterator(kSuite / folder))
    if (entry.path().extension() == ".bmp") names.push_back(folder + "/" + entry.path().filename().string());
  // Directory iteration has no specified order; sorting keeps failures in the same order from run
  // to run.
  std::sort(names.begin(), names.end());
  return names;
}

// The hash covers pixel bytes alone, so the size is kept beside it: 2 x 3 and 3 x 2 pictures with
// the same pixel sequence would hash alike.
struct Reference {
  int width = 0;
  int height = 0;
  std::string rgbSha256;
};

std::map<std::string, Reference> References() {
  // If this cannot be opened the map stays empty, and the test then fails at the first file it
  // looks up.
  std::ifstream in(kSuite / "reference-pixels.tsv");
  std::map<std::string, Reference> references;
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string path;
    std::string colours;
    Reference reference;
    // Extraction splits at any white space, so a path must not contain a space. The fourth column
    // is read only to reach the hash after it.
    fields >> path >> reference.width >> reference.height >> colours >> reference.rgbSha256;
    references[path] = reference;
  }
  return references;
}

// Three bytes a pixel in the order red, green, blue, with no row padding: a red pixel then a blue
// one give 255 0 0 0 0 255. The reference hashes depend on this layout.
std::vector<std::uint8_t> RgbBytes(const Picture& picture) {
  std::vector<std::uint8_t> bytes;
  for (const Colour colour : picture.pixels)
    bytes.insert(bytes.end(), {RedOf(colour), GreenOf(colour), BlueOf(colour)});
  return bytes;
}

Picture Load(const std::string& name) { return LoadPictureFile((kSuite / name).string()); }

using BmpSuiteGood = test::BmpSuiteTest;

TEST_F(BmpSuiteGood, EveryFileReadsToItsReferencePixels) {
  const std::map<std::string, Reference> references = References();
  const std::vector<std::string> files = SuiteFiles("g");
  ASSERT_FALSE(files.empty()) << "no files in " << kSuite / "g";
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    // Skipped ahead of the lookup, so this file needs no reference row.
    if (name == "g/pal1bg.bmp") continue;  // read as black and white, below
    // Checked first because at() throws on a missing key; a failure here ends the whole test.
    ASSERT_EQ(references.count(name), 1u) << "no reference pixels";
    const Reference& reference = references.at(name);
    Picture picture;
    try {
      picture = Load(name);
    } catch (const Error& error) {
      // Recorded without ending the test, so one refused file does not hide the results of those
      // after it.
      ADD_FAILURE() << "refused: " << error.what();
      continue;
    }
    ASSERT_EQ(picture.width, reference.width);
    ASSERT_EQ(picture.height, reference.height);
    EXPECT_EQ(test::Sha256Hex(RgbBytes(picture)), reference.rgbSha256);
  }
  for (const auto& [name, reference] : references)
    EXPECT_TRUE(fs::exists(kSuite / name)) << name << " has reference pixels but no file";
}

// Its table is blue then green: the blue reads black and the green white, giving exactly the
// picture of the black-and-white file.
TEST_F(BmpSuiteGood, OneBitFileWithColouredTableReadsBlackAndWhite) {
  const Picture picture = Load("g/pal1bg.bmp");
  const std::set<Colour> colours(picture.pixels.begin(), picture.pixels.end());
  // Equal sets mean that both colours occur and no third one does. Which pixel has which colour is
  // settled by the next comparison.
  EXPECT_EQ(colours, (std::set<Colour>{kBlack, kWhite}));
  EXPECT_EQ(picture.pixels, Load("g/pal1.bmp").pixels);
}

// For a refused file the last two fields are not looked at, since ExpectOutcome returns before
// reaching them.
struct SuiteOutcome {
  const char* file;
  const char* outcome;       // kRead or the message of the refusal
  std::size_t colours;       // distinct colours of a file read
  const char* samePixelsAs;  // a good file it must read exactly like, or ""
};

// The rows of docs/bmp-conformance.md.
const std::vector<SuiteOutcome> kOutcomes = {
    {"b/badbitcount.bmp", kNotValid, 0, ""},
    {"b/badbitssize.bmp", kRead, 2, "g/pal1.bmp"},
    {"b/baddens1.bmp", kRead, 2, "g/pal1.bmp"},
    {"b/baddens2.bmp", kRead, 2, "g/pal1.bmp"},
    {"b/badfilesize.bmp", kRead, 2, "g/pal1.bmp"},
    {"b/badheadersize.bmp", kNotValid, 0, ""},
    {"b/badpalettesize.bmp", kRead, 151, "g/pal8.bmp"},
    {"b/badplanes.bmp", kNotValid, 0, ""},
    {"b/badrle.bmp", kRead, 81, ""},
    {"b/badrle4.bmp", kRead, 12, ""},
    {"b/badrle4bis.bmp", kRead, 13, ""},
    {"b/badrle4ter.bmp", kRead, 12, ""},
    {"b/badrlebis.bmp", kRead, 147, ""},
    {"b/badrleter.bmp", kRead, 84, ""},
    {"b/badwidth.bmp", kNotValid, 0, ""},
    {"b/pal8badindex.bmp", kRead, 60, ""},
    {"b/reallybig.bmp", kPictureTooLargeMessage, 0, ""},
    {"b/rgb16-880.bmp", kRead, 3424, ""},
    {"b/rletopdown.bmp", kNotValid, 0, ""},
    {"b/shortfile.bmp", kCut, 0, ""},

    {"q/pal1huffmsb.bmp", kNotValid, 0, ""},
    {"q/pal1p1.bmp", kRead, 1, ""},
    {"q/pal2.bmp", kNotValid, 0, ""},
    {"q/pal2color.bmp", kNotValid, 0, ""},
    {"q/pal4rlecut.bmp", kRead, 13, ""},
    {"q/pal4rletrns.bmp", kRead, 13, ""},
    {"q/pal8offs.bmp", kRead, 151, "g/pal8.bmp"},
    {"q/pal8os2-hs.bmp", kRead, 151, "g/pal8.bmp"},
    {"q/pal8os2-sz.bmp", kRead, 151, "g/pal8.bmp"},
    {"q/pal8os2sp.bmp", kRead, 151, "g/pal8.bmp"},
    {"q/pal8os2v2-16.bmp", kNotValid, 0, ""},
    {"q/pal8os2v2-40sz.bmp", kRead, 151, "g/pal8.bmp"},
    {"q/pal8os2v2-sz.bmp", kNotValid, 0, ""},
    {"q/pal8os2v2.bmp", kNotValid, 0, ""},
    {"q/pal8oversizepal.bmp", kRead, 151, "g/pal8.bmp"},
    {"q/pal8rlecut.bmp", kRead, 152, ""},
    {"q/pal8rletrns.bmp", kRead, 152, ""},
    {"q/rgb16-231.bmp", kRead, 62, ""},
    {"q/rgb16-3103.bmp", kRead, 1215, ""},
    {"q/rgb16faketrns.bmp", kRead, 2551, "g/rgb16.bmp"},
    {"q/rgb24jpeg.bmp", kNotValid, 0, ""},
    {"q/rgb24largepal.bmp", kRead, 6835, "g/rgb24.bmp"},
    {"q/rgb24lprof.bmp", kRead, 6835, "g/rgb24.bmp"},
    {"q/rgb24png.bmp", kNotValid, 0, ""},
    {"q/rgb24prof.bmp", kRead, 6835, "g/rgb24.bmp"},
    {"q/rgb24prof2.bmp", kRead, 6835, ""},
    {"q/rgb24rle24.bmp", kNotValid, 0, ""},
    {"q/rgb32-111110.bmp", kRead, 6835, ""},
    {"q/rgb32-7187.bmp", kRead, 5920, ""},
    {"q/rgb32-xbgr.bmp", kRead, 6835, "g/rgb24.bmp"},
    {"q/rgb32fakealpha.bmp", kRead, 6835, "g/rgb24.bmp"},
    {"q/rgb32h52.bmp", kRead, 6835, "g/rgb24.bmp"},
    {"q/rgba16-1924.bmp", kRead, 599, ""},
    {"q/rgba16-4444.bmp", kRead, 660, ""},
    {"q/rgba16-5551.bmp", kRead, 2551, "g/rgb16.bmp"},
    {"q/rgba32-1.bmp", kRead, 6835, ""},
    {"q/rgba32-1010102.bmp", kRead, 6835, ""},
    {"q/rgba32-2.bmp", kRead, 6835, ""},
    {"q/rgba32-61754.bmp", kRead, 4462, ""},
    {"q/rgba32-81284.bmp", kRead, 6837, ""},
    {"q/rgba32abf.bmp", kNotValid, 0, ""},
    {"q/rgba32h56.bmp", kRead, 6835, ""},
    {"q/rgba64.bmp", kNotValid, 0, ""},
};

// Loads one file and holds it to its row. The outcome starts as kRead and is replaced by the
// error's text if loading throws.
void ExpectOutcome(const SuiteOutcome& expected) {
  std::string outcome = kRead;
  Picture picture;
  try {
    picture = Load(expected.file);
  } catch (const Error& error) {
    outcome = error.what();
  }
  // Compares text, not pointers. A mismatch leaves only this function, so the caller's loop goes
  // on to the next file.
  ASSERT_EQ(outcome, expected.outcome);
  if (outcome != kRead) return;
  EXPECT_EQ(picture.width * picture.height, static_cast<int>(picture.pixels.size()));
  EXPECT_EQ(std::set<Colour>(picture.pixels.begin(), picture.pixels.end()).size(), expected.colours);
  // The colour count alone would not notice pixels that changed places; b/badbitssize.bmp must
  // have 2 colours and also equal g/pal1.bmp pixel for pixel.
  if (*expected.samePixelsAs != '\0') {
    EXPECT_EQ(picture.pixels, Load(expected.samePixelsAs).pixels);
  }
}

// Bad files may be read or refused, but only with one of the reader's own messages; the table
// pins down which, so that a change of behaviour is seen.
class BmpSuiteOutcomes : public test::BmpSuiteTest, public testing::WithParamInterface<std::string> {};

// Runs once for each folder given as the parameter.
TEST_P(BmpSuiteOutcomes, EveryFileHasItsStatedOutcome) {
  const std::vector<std::string> files = SuiteFiles(GetParam());
  ASSERT_FALSE(files.empty()) << "no files in " << kSuite / GetParam();
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    const auto row =
        std::find_if(kOutcomes.begin(), kOutcomes.end(), [&](const SuiteOutcome& o) { return o.file == name; });
    // Guards the dereference below: without a row the iterator is the end of the table.
    ASSERT_NE(row, kOutcomes.end()) << "no outcome stated";
    ExpectOutcome(*row);
  }
  for (const SuiteOutcome& row : kOutcomes) {
    // The table holds both folders, so each run picks out its own rows; with "b" the rows starting
    // "q/" are left to the other run.
    if (std::string(row.file).starts_with(GetParam() + "/")) {
      EXPECT_TRUE(fs::exists(kSuite / row.file)) << row.file << " has an outcome but no file";
    }
  }
}

// Folder g is absent because BmpSuiteGood checks it against reference pixels instead.
INSTANTIATE_TEST_SUITE_P(Folders, BmpSuiteOutcomes, testing::Values("b", "q"));

}  // namespace
}  // namespace kanvik
