// The open plan both programs take a file in by: which way each file goes for the tool's options
// and for the window's dialog, and a file refused as it is reduced from what was read, with what
// an OXS pattern says of itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/png_writer.h"
#include "intake/open_plan.h"
#include "scheme/picture_model.h"
#include "support/bmp_builder.h"
#include "support/scratch_folder.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

// `colours` colours in stripes, on a white ground of `margin` pixels.
Picture Stripes(int width, int height, int colours, int margin = 0) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool ground = x < margin || y < margin || x >= width - margin || y >= height - margin;
      const auto stripe = static_cast<std::uint8_t>(x % colours);
      picture.pixels.push_back(ground ? kWhite : MakeColour(static_cast<std::uint8_t>(stripe * 7), 40, 200));
    }
  return picture;
}

std::vector<std::uint8_t> Png(const Picture& picture) {
  return EncodeRgbPng(picture.width, picture.height, [&picture](int y, std::span<std::uint8_t> row) {
    for (int x = 0; x < picture.width; ++x) {
      const Colour colour = picture.At(x, y);
      const std::size_t at = 3 * static_cast<std::size_t>(x);
      row[at] = RedOf(colour);
      row[at + 1] = GreenOf(colour);
      row[at + 2] = BlueOf(colour);
    }
  });
}

// An OXS chart of `threads` threads of another brand, a column each, on a cream cloth that
// shows in a margin of one cell all round; with its title, author and copyright.
std::string ManyThreadOxs(int threads) {
  const int width = threads + 2;
  std::string chart = "<chart><properties chartwidth=\"" + std::to_string(width) +
                      R"(" chartheight="4" charttitle="Пионы" author="Анна" copyright="© Анна"/><palette>)"
                      R"(<palette_item index="0" number="cloth" name="cloth" color="F1EAED"/>)";
  std::string stitches;
  for (int i = 1; i <= threads; ++i) {
    const std::string index = std::to_string(i);
    char colour[7];
    std::snprintf(colour, sizeof colour, "%02X30%02X", 6 * i, 250 - 6 * i);
    chart.append(R"(<palette_item index=")").append(index).append(R"(" number="Other )").append(index);
    chart.append(R"(" color=")").append(colour).append(R"("/>)");
    for (const char* y : {"1", "2"})
      stitches.append("<stitch x=\"").append(index).append("\" y=\"").append(y).append("\" palindex=\"").append(index)
          .append("\"/>");
  }
  return chart + "</palette><fullstitches>" + stitches + "</fullstitches></chart>";
}

class OpenPlanTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeScratchFolder("kanvik-plan"); }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::string file = (folder_ / name).string();
    test::WriteBytes(file, bytes);
    return file;
  }
  std::string WriteText(const std::string& name, const std::string& text) const {
    return Write(name, {text.begin(), text.end()});
  }

  fs::path folder_;
};

TEST_F(OpenPlanTest, EachFileGoesTheWayItsTypeAndTheSettingsSayInEitherShell) {
  struct Case {
    std::string file;
    int colours;
    OpenWay tool;
    OpenWay window;
  };
  const std::string chartBmp = Write("chart.bmp", test::Make24BitBmp(Stripes(20, 10, 5)));
  const std::string manyBmp = Write("many.bmp", test::Make24BitBmp(Stripes(40, 2, 33)));
  const std::string chartPng = Write("chart.png", Png(Stripes(20, 10, 5)));
  const std::string photoPng = Write("photo.png", Png(Stripes(60, 10, 40)));
  const std::string oxs = WriteText("many.oxs", ManyThreadOxs(33));
  const Case cases[] = {
      // A BMP stays as it is, refused past 32 colours rather than reduced unasked.
      {chartBmp, 0, OpenWay::AsItIs, OpenWay::AsItIs},
      {manyBmp, 0, OpenWay::AsItIs, OpenWay::AsItIs},
      {chartBmp, 8, OpenWay::Reduce, OpenWay::Reduce},
      // A photo that already is a chart stays as it is in the tool; the window asks its dialog.
      {chartPng, 0, OpenWay::AsItIs, OpenWay::Reduce},
      {photoPng, 0, OpenWay::Reduce, OpenWay::Reduce},
      {chartPng, 8, OpenWay::Reduce, OpenWay::Reduce},
      {oxs, 0, OpenWay::Oxs, OpenWay::Oxs},
      {oxs, 8, OpenWay::Reduce, OpenWay::Reduce},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " colours " + std::to_string(c.colours));
    IntakeSettings settings;
    settings.colours = c.colours;
    OpenPlan tool = OpenPlan::Read(c.file, c.colours != 0, ReadFor::OnePattern);
    EXPECT_EQ(tool.Way(settings, PhotoAsking::ByOptions), c.tool);
    OpenPlan window = OpenPlan::Read(c.file, true, ReadFor::Dialog);
    EXPECT_EQ(window.Way(settings, PhotoAsking::InDialog), c.window);
  }
}

TEST_F(OpenPlanTest, ABitmapRefusedAsItIsIsReducedFromWhatWasRead) {
  const std::string file = Write("many.bmp", test::Make24BitBmp(Stripes(40, 2, 33)));
  OpenPlan plan = OpenPlan::Read(file, true, ReadFor::Dialog);
  EXPECT_THROW(plan.Take(OpenWay::AsItIs, {}), TooManyColoursError);
  fs::remove(file);
  IntakeSettings settings;
  settings.colours = 8;
  const Intake reduced = plan.Take(OpenWay::Reduce, settings);
  EXPECT_EQ(reduced.size.width, 40);
  EXPECT_EQ(reduced.pattern.title, "many.bmp");
}

TEST_F(OpenPlanTest, AnOxsPatternRefusedAsItIsIsReducedFromWhatWasReadKeepingWhatItSaysOfItself) {
  const std::string file = WriteText("many.oxs", ManyThreadOxs(33));
  OpenPlan plan = OpenPlan::Read(file, false, ReadFor::Dialog);
  EXPECT_THROW(plan.Take(OpenWay::Oxs, {}), TooManyColoursError);
  fs::remove(file);
  IntakeSettings settings;
  settings.colours = 8;
  const Intake reduced = plan.Take(OpenWay::Reduce, settings);
  // At its own size, the margin of cloth kept; the cloth the file's.
  EXPECT_EQ(reduced.size.width, 35);
  EXPECT_EQ(reduced.size.height, 4);
  EXPECT_EQ(reduced.pattern.ClothColour(), MakeColour(0xF1, 0xEA, 0xED));
  EXPECT_EQ(reduced.pattern.model.grid.EntryAt(0, 0), reduced.pattern.ClothEntry());
  EXPECT_EQ(reduced.pattern.title, "Пионы");
  EXPECT_EQ(reduced.pattern.author, "Анна");
  EXPECT_EQ(reduced.pattern.copyright, "© Анна");
}

TEST_F(OpenPlanTest, AnOxsPatternIsReducedOnItsOwnClothUnlessNoneOrAnotherIsChosen) {
  const Colour cream = MakeColour(0xF1, 0xEA, 0xED);
  const Colour black = kBlack;
  OpenPlan plan = OpenPlan::Read(WriteText("many.oxs", ManyThreadOxs(33)), false, ReadFor::Dialog);
  IntakeSettings asked;
  EXPECT_EQ(plan.ForReduction(asked).cloth, cream) << "white asked: the file's own";
  EXPECT_TRUE(plan.ForReduction(asked).keepMargins);
  asked.cloth = std::nullopt;
  EXPECT_EQ(plan.ForReduction(asked).cloth, std::nullopt);
  // The pattern's cloth colour stays the file's, except where the stitcher chose another.
  for (const auto& [chosen, shown] : {std::pair{std::optional<Colour>(), cream}, std::pair{std::optional(cream), cream},
                                      std::pair{std::optional(black), black}}) {
    Pattern pattern;
    pattern.clothColour = chosen.value_or(kWhite);
    plan.KeepFileCloth(pattern, chosen);
    EXPECT_EQ(pattern.ClothColour(), shown);
  }
  // A picture brings no cloth of its own.
  OpenPlan bmp = OpenPlan::Read(Write("chart.bmp", test::Make24BitBmp(Stripes(20, 10, 5))), false, ReadFor::Dialog);
  IntakeSettings onBlack;
  onBlack.cloth = black;
  EXPECT_EQ(bmp.ForReduction(onBlack).cloth, black);
  EXPECT_FALSE(bmp.ForReduction(onBlack).keepMargins);
}

}  // namespace
}  // namespace kanvik
