#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <tuple>

#include "scheme/outline.h"
#include "scheme/scheme_image.h"
#include "test_pictures.h"

namespace kanvik {
namespace {

// A model with its freshly drawn scheme, and one outline pass over it.
struct Outlined {
  explicit Outlined(const std::vector<std::string>& art) {
    std::vector<Colour> colours;
    colours.reserve(26);
    for (int i = 0; i < 26; ++i) colours.push_back(MakeColour(static_cast<std::uint8_t>(i * 9), 50, 100));
    BuildPaletteAndGrid(test::PictureFromArt(art, colours), model);
    plain = MakeSchemeImage(model);
    DrawScheme(model, {}, glyphs, plain);
    scheme = plain;
  }

  int Pass(int threshold) {
    changed.clear();
    Outliner::Hooks hooks;
    hooks.framed = [this](const Rect& rect) { changed.push_back(rect); };
    return outliner.FrameAreas(model, glyphs, scheme, threshold, hooks, frames);
  }

  // True when every pixel that differs from the plain scheme lies in a reported rectangle.
  bool ChangesAreReported() const {
    for (int y = 0; y < scheme.Height(); ++y)
      for (int x = 0; x < scheme.Width(); ++x) {
        if (scheme.IsWhite(x, y) == plain.IsWhite(x, y)) continue;
        bool inside = false;
        for (const Rect& r : changed) inside |= x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
        if (!inside) return false;
      }
    return true;
  }

  GlyphSet glyphs;
  PictureModel model;
  Outliner outliner;
  FrameLines frames;
  MonoImage plain;
  MonoImage scheme;
  std::vector<Rect> changed;
};

// The plain scheme with solid lines added.
MonoImage WithLines(MonoImage image, const std::vector<Rect>& lines) {
  for (const Rect& line : lines)
    for (int y = line.y; y < line.y + line.height; ++y)
      for (int x = line.x; x < line.x + line.width; ++x)
        if (x < image.Width() && y < image.Height()) image.SetPixel(x, y, false);
  return image;
}

TEST(Outline, FramesTheSidesAnAreaSharesWithOtherCellsButNotThePictureBorder) {
  Outlined o({"aaa", "aba", "aaa"});
  EXPECT_EQ(o.Pass(5), 1);  // the ring of 8; the single centre cell is below the threshold
  // The ring's four inner sides close a solid square around the centre cell.
  EXPECT_EQ(o.scheme, WithLines(o.plain, {{11, 11, 12, 1}, {11, 22, 12, 1}, {11, 11, 1, 12}, {22, 11, 1, 12}}));
  EXPECT_TRUE(o.ChangesAreReported());
}

TEST(Outline, ThresholdIsStrict) {
  // A bar of six 'b' cells in a field of 24 'a' cells.
  const std::vector<std::string> art = {"aaaaaa", "abbbbb", "aaaaab", "aaaaaa", "aaaaaa"};
  struct Case {
    int threshold;
    int framed;
  };
  for (const Case c : {Case{5, 2}, Case{6, 1}, Case{23, 1}, Case{24, 0}}) {
    SCOPED_TRACE(c.threshold);
    Outlined o(art);
    EXPECT_EQ(o.Pass(c.threshold), c.framed);
    EXPECT_TRUE(o.ChangesAreReported());
  }
}

TEST(Outline, AreasWhollyInTheOutermostRowsAndColumnsAreFramedToo) {
  struct Case {
    const char* name;
    std::vector<std::string> art;
    std::vector<Rect> lines;
  };
  const std::vector<Case> cases = {
      // The top row: framed along its lower side only (the rest is the picture's border).
      {"top row", {"bbbbbbb", "aaaaaaa", "aaaaaaa"}, {{0, 11, 77, 1}}},
      // The right column of a 3-wide picture.
      {"right column", {"aab", "aab", "aab", "aab", "aab", "aab", "aab"}, {{22, 0, 1, 77}}},
      // A 2-row picture has no inner row, yet its areas are counted.
      {"two rows", {"bbbbbbaa", "aaaaaaaa"}, {{0, 11, 67, 1}, {66, 0, 1, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outlined o(c.art);
    // Threshold 5 frames the 6- and 7-cell 'b' areas and any 'a' area bigger than 5;
    // the 'a' areas add only the same shared lines.
    o.Pass(5);
    EXPECT_EQ(o.scheme, WithLines(o.plain, c.lines));
  }
}

TEST(Outline, OneColourPictureIsOneAreaFramedOnNoSide) {
  Outlined o({"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa"});
  EXPECT_EQ(o.Pass(20), 1);
  EXPECT_EQ(o.scheme, o.plain);
}

TEST(Outline, NeighbouringAreasShareOneLine) {
  Outlined o({"aaabbb", "aaabbb", "aaabbb"});
  EXPECT_EQ(o.Pass(5), 2);
  EXPECT_EQ(o.scheme, WithLines(o.plain, {{33, 0, 1, 33}}));
}

TEST(Outline, DiagonalCellsAreNotConnected) {
  Outlined o({"ab", "ba"});
  EXPECT_EQ(o.Pass(0), 4);
}

TEST(Outline, WholePictureAreasAndCheckerboardsUseNoCallStack) {
  const Picture oneArea = test::MakePicture(500, 500, [](int, int) { return kWhite; });
  const Picture checkerboard = test::MakePicture(500, 500, [](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; });
  GlyphSet glyphs;
  Outliner outliner;
  FrameLines frames;
  for (const Picture* picture : {&oneArea, &checkerboard}) {
    PictureModel model;
    BuildPaletteAndGrid(*picture, model);
    MonoImage scheme = MakeSchemeImage(model);
    DrawScheme(model, {}, glyphs, scheme);
    EXPECT_EQ(outliner.FrameAreas(model, glyphs, scheme, 0, {}, frames), picture == &oneArea ? 1 : 250000);
  }
}

}  // namespace
}  // namespace kanvik

namespace kanvik {
namespace {

// The pass as plainly as it can be put: every area found by a flood fill over a copy of the
// grid in the seed scan's order, and for each framed area every cell's four sides tested and
// drawn with the edge glyphs, except sides towards an area framed before it. What each area
// changed and every edge drawn are kept as the pass reports them.
struct PlainPass {
  MonoImage scheme;
  int framed = 0;
  std::vector<Rect> changed;
  std::vector<std::array<int, 3>> edges;  // x, y, side
};

PlainPass PlainOutline(const PictureModel& model, const GlyphSet& glyphs, MonoImage scheme, int threshold) {
  const int columns = model.lastColumn + 1;
  const int rows = model.lastRow + 1;
  std::vector<int> area(model.grid.Size(), -1);
  std::vector<bool> framedArea;
  const auto areaOf = [&](int cx, int cy) -> int& {
    return area[static_cast<std::size_t>(cy) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(cx)];
  };
  PlainPass pass;
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y) {
      if (areaOf(x, y) >= 0) continue;
      const int id = static_cast<int>(framedArea.size());
      std::vector<std::pair<int, int>> cells = {{x, y}};
      areaOf(x, y) = id;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto [cx, cy] = cells[i];
        for (const auto& [nx, ny] : {std::pair{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}}) {
          if (nx < 0 || ny < 0 || nx >= columns || ny >= rows) continue;
          if (areaOf(nx, ny) < 0 && model.grid.At(nx, ny) == model.grid.At(x, y)) {
            areaOf(nx, ny) = id;
            cells.emplace_back(nx, ny);
          }
        }
      }
      framedArea.push_back(static_cast<int>(cells.size()) > threshold);
      if (!framedArea.back()) continue;
      ++pass.framed;
      // Areas met later in the scan have no entry in framedArea yet.
      const auto drawsTowards = [&](int nx, int ny) {
        const int other = areaOf(nx, ny);
        return other != id && (other < 0 || other >= id || !framedArea[static_cast<std::size_t>(other)]);
      };
      int left = scheme.Width();
      int top = scheme.Height();
      int right = 0;
      int bottom = 0;
      for (const auto& [cx, cy] : cells) {
        const int px = kCellPitch * cx;
        const int py = kCellPitch * cy;
        bool drawn = false;
        const auto piece = [&](FrameGlyph glyph, int ex, int ey, int side) {
          Blit(scheme, px, py, glyphs.Frame(glyph), RasterOp::And);
          pass.edges.push_back({ex, ey, side});
          drawn = true;
        };
        if (cx > 0 && drawsTowards(cx - 1, cy)) piece(kEdgeLeft, cx, cy, FrameLines::kLeft);
        if (cx < columns - 1 && drawsTowards(cx + 1, cy)) piece(kEdgeRight, cx + 1, cy, FrameLines::kLeft);
        if (cy > 0 && drawsTowards(cx, cy - 1)) piece(kEdgeUpper, cx, cy, FrameLines::kTop);
        if (cy < rows - 1 && drawsTowards(cx, cy + 1)) piece(kEdgeLower, cx, cy + 1, FrameLines::kTop);
        if (!drawn) continue;
        left = std::min(left, px);
        top = std::min(top, py);
        right = std::max(right, std::min(px + kFrameSize, scheme.Width()));
        bottom = std::max(bottom, std::min(py + kFrameSize, scheme.Height()));
      }
      pass.changed.push_back(left < right && top < bottom ? Rect{left, top, right - left, bottom - top} : Rect{});
    }
  pass.scheme = std::move(scheme);
  return pass;
}

// The lines an outline pass recorded, in reading order.
std::vector<std::array<int, 3>> RecordedEdges(const FrameLines& frames, int width, int height) {
  std::vector<std::array<int, 3>> edges;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (const int side : {FrameLines::kLeft, FrameLines::kTop})
        if (frames.Has(x, y, static_cast<std::uint8_t>(side))) edges.push_back({x, y, side});
  return edges;
}

// Both ways through the pass, area by area with hooks (the window's repaint after each area)
// and in one sweep without them, against the plain pass on the same pictures. One outliner
// serves every round, so buffers grown by a larger picture are reused by smaller ones.
TEST(Outline, MatchesThePlainPassOnRandomPictures) {
  std::mt19937 random(99);
  const GlyphSet glyphs;
  Outliner outliner;
  FrameLines frames;
  for (int round = 0; round < 80; ++round) {
    // Wider than 64 and 128 columns too, where the runs span several words of column bits.
    const int width = 1 + static_cast<int>(random() % (round % 2 == 0 ? 60 : 200));
    const int height = 1 + static_cast<int>(random() % 40);
    const unsigned colours = 1 + random() % 4;
    const int threshold = static_cast<int>(random() % 12);
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", threshold " + std::to_string(threshold));
    // Runs of a colour make areas of many shapes.
    Colour current = 0;
    Picture picture = test::MakePicture(width, height, [&](int, int) {
      if (random() % 3 == 0) current = static_cast<Colour>(random() % colours);
      return current;
    });
    PictureModel model;
    BuildPaletteAndGrid(picture, model);
    MonoImage drawn = MakeSchemeImage(model);
    DrawScheme(model, {}, glyphs, drawn);
    const PlainPass plain = PlainOutline(model, glyphs, drawn, threshold);
    std::vector<std::array<int, 3>> plainEdges = plain.edges;
    std::sort(plainEdges.begin(), plainEdges.end(), [](const auto& a, const auto& b) {
      return std::tie(a[1], a[0], a[2]) < std::tie(b[1], b[0], b[2]);
    });
    plainEdges.erase(std::unique(plainEdges.begin(), plainEdges.end()), plainEdges.end());

    for (const bool hooked : {true, false}) {
      SCOPED_TRACE(hooked ? "area by area" : "one sweep");
      MonoImage scheme = drawn;
      Outliner::Hooks hooks;
      std::vector<Rect> changed;
      if (hooked) hooks.framed = [&](const Rect& rect) { changed.push_back(rect); };
      EXPECT_EQ(outliner.FrameAreas(model, glyphs, scheme, threshold, hooks, frames), plain.framed);
      EXPECT_EQ(scheme, plain.scheme);
      if (hooked) {
        EXPECT_EQ(changed, plain.changed);
      }
      EXPECT_EQ(RecordedEdges(frames, width, height), plainEdges);
    }
  }
}

// Pictures of many kinds, sizes that are multiples of nothing, rows that repeat (bands) and rows
// that never do: every way through the pass, with hooks, in one sweep on a drawn scheme, and
// drawn and framed together, in both loops, against the plain pass.
struct PictureCase {
  const char* name;
  int width;
  int height;
  std::function<Colour(int, int)> colourOf;
};

std::vector<PictureCase> OutlineCases() {
  auto random = std::make_shared<std::mt19937>(2026);
  const auto pick = [random](unsigned colours) { return static_cast<Colour>((*random)() % colours) * 0x010203; };
  // Random rows of few colours, each row repeated in the next with even odds.
  auto repeated = std::make_shared<std::vector<Colour>>();
  const auto bandsOf = [random, repeated, pick](int width, unsigned colours) {
    return [random, repeated, pick, width, colours](int x, int y) {
      if (x == 0 && (y == 0 || (*random)() % 2 == 0)) {
        repeated->clear();
        Colour current = pick(colours);
        for (int i = 0; i < width; ++i) {
          if ((*random)() % 4 == 0) current = pick(colours);
          repeated->push_back(current);
        }
      }
      return (*repeated)[static_cast<std::size_t>(x)];
    };
  };
  return {
      {"checkerboard", 37, 23, [](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; }},
      {"blocks of 10", 83, 61, [](int x, int y) { return static_cast<Colour>((x / 10 + 7 * (y / 10)) % 32) * 0x030201; }},
      {"slanted blocks", 77, 41, [](int x, int y) { return static_cast<Colour>(((x + y) / 5 + 3 * (y / 5)) % 9); }},
      {"random few colours in bands", 71, 45, bandsOf(71, 3)},
      {"random bands over several words", 200, 9, bandsOf(200, 2)},
      {"random few colours", 66, 35, [pick](int, int) { return pick(3); }},
      {"one-cell areas", 40, 40, [pick](int, int) { return pick(32); }},
      {"thin rows", 50, 30, [](int, int y) { return y % 2 ? kWhite : kBlack; }},
      {"thin columns", 129, 13, [](int x, int) { return x % 2 ? kWhite : kBlack; }},
      {"a small area in a wide picture", 300, 9,
       [](int x, int y) { return x >= 100 && x < 105 && y >= 2 && y < 6 ? kBlack : kWhite; }},
      {"one cell", 1, 1, [](int, int) { return kBlack; }},
      {"one column", 1, 70, [](int, int y) { return static_cast<Colour>(y / 3 % 2); }},
      {"one row", 130, 1, [](int x, int) { return static_cast<Colour>(x / 3 % 2); }},
  };
}

TEST(Outline, EveryWayThroughThePassMatchesThePlainPass) {
  if (!HasSimdSchemeLoop()) std::cout << "This processor has no faster sweep loop: the portable one is tested twice.\n";
  const GlyphSet glyphs;
  Outliner outliner;
  FrameLines frames;
  MonoImage previous;  // a scheme framed before, to be drawn over
  for (const PictureCase& picture : OutlineCases()) {
    PictureModel model;
    BuildPaletteAndGrid(test::MakePicture(picture.width, picture.height, picture.colourOf), model);
    MonoImage drawn = MakeSchemeImage(model);
    DrawScheme(model, {}, glyphs, drawn);
    for (const int threshold : {0, 1, 20}) {
      SCOPED_TRACE(std::string(picture.name) + ", threshold " + std::to_string(threshold));
      const PlainPass plain = PlainOutline(model, glyphs, drawn, threshold);
      std::vector<std::array<int, 3>> plainEdges = plain.edges;
      std::sort(plainEdges.begin(), plainEdges.end(), [](const auto& a, const auto& b) {
        return std::tie(a[1], a[0], a[2]) < std::tie(b[1], b[0], b[2]);
      });
      plainEdges.erase(std::unique(plainEdges.begin(), plainEdges.end()), plainEdges.end());
      const auto matches = [&](const MonoImage& scheme, int framed) {
        EXPECT_EQ(framed, plain.framed);
        EXPECT_EQ(scheme, plain.scheme);
        EXPECT_EQ(RecordedEdges(frames, picture.width, picture.height), plainEdges);
      };

      MonoImage hooked = drawn;
      std::vector<Rect> changed;
      int framing = 0;
      Outliner::Hooks hooks;
      hooks.framing = [&] { ++framing; };
      hooks.framed = [&](const Rect& rect) { changed.push_back(rect); };
      matches(hooked, outliner.FrameAreas(model, glyphs, hooked, threshold, hooks, frames));
      EXPECT_EQ(changed, plain.changed);
      EXPECT_EQ(framing, plain.framed);

      for (const SchemeLoop loop : {SchemeLoop::Fastest, SchemeLoop::Portable}) {
        SCOPED_TRACE(loop == SchemeLoop::Fastest ? "fastest loop" : "portable loop");
        MonoImage swept = drawn;
        matches(swept, outliner.FrameAreas(model, glyphs, swept, threshold, {}, frames, loop));
        MonoImage together = previous.Width() == drawn.Width() && previous.Height() == drawn.Height() ? previous : drawn;
        matches(together, outliner.DrawAndFrame(model, {}, glyphs, together, threshold, frames, loop));
        previous = together;
      }
    }
  }
}

// Where the scheme reaches past the grid (the blank control before any picture), the border
// cells are drawn again at the end: the lines go on after that, as on a scheme drawn first.
TEST(Outline, DrawingAndFramingTogetherOnASchemeLargerThanTheGrid) {
  const GlyphSet glyphs;
  Outliner outliner;
  FrameLines frames;
  PictureModel model;
  BuildPaletteAndGrid(test::MakePicture(9, 7, [](int x, int y) { return static_cast<Colour>((x / 3 + y / 2) % 3); }),
                      model);
  for (const SchemeLoop loop : {SchemeLoop::Fastest, SchemeLoop::Portable}) {
    MonoImage apart(601, 257);
    DrawScheme(model, {}, glyphs, apart, loop);
    const int framed = outliner.FrameAreas(model, glyphs, apart, 2, {}, frames, loop);
    const std::vector<std::array<int, 3>> edges = RecordedEdges(frames, 9, 7);
    MonoImage together(601, 257);
    EXPECT_EQ(outliner.DrawAndFrame(model, {}, glyphs, together, 2, frames, loop), framed);
    EXPECT_EQ(together, apart);
    EXPECT_EQ(RecordedEdges(frames, 9, 7), edges);
  }
}

}  // namespace
}  // namespace kanvik
