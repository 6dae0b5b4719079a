#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "formats/picture_file.h"
#include "scheme/engine.h"
#include "support/bmp_suite.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

// Every picture of the BMP suite that reads gives a scheme when it has 32 colours or fewer,
// and the 32-colour refusal otherwise, leaving the engine as it was.
using SuiteSchemes = test::BmpSuiteTest;

TEST_F(SuiteSchemes, ReadablePicturesGiveASchemeUpToThirtyTwoColours) {
  int schemes = 0;
  int refusals = 0;
  for (const char* folder : {"g", "q", "b"}) {
    for (const auto& entry : fs::directory_iterator(test::BmpSuiteFolder() / folder)) {
      SCOPED_TRACE(entry.path().string());
      Picture picture;
      try {
        picture = LoadPictureFile(entry.path().string());
      } catch (const Error&) {
        continue;  // the readers' own tests check these refusals
      }
      const std::set<Colour> colours(picture.pixels.begin(), picture.pixels.end());
      Engine engine;
      if (colours.size() <= 32) {
        const OpenSummary summary = engine.Open(picture);
        EXPECT_EQ(summary.colours, static_cast<int>(colours.size()));
        EXPECT_EQ(engine.SchemeImage().Width(), 11 * picture.width);
        EXPECT_EQ(engine.SchemeImage().Height(), 11 * picture.height);
        ++schemes;
      } else {
        EXPECT_THROW(engine.Open(picture), TooManyColoursError);
        EXPECT_FALSE(engine.PictureOpened());
        ++refusals;
      }
    }
  }
  EXPECT_GT(schemes, 0);
  EXPECT_GT(refusals, 0);
}

}  // namespace
}  // namespace kanvik
