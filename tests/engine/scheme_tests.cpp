/*
 * Checks the drawing of a scheme, the one-bit image in which each grid cell takes 11 x 11 pixels
 * and shows the symbol of its palette entry. Small pictures go through ModelOf to a palette and
 * grid, then through DrawnScheme to an image compared with hand-drawn art. Larger random grids are
 * compared with a plain reference that blits cell by cell, for both drawing loops and with extra
 * ink supplied during the drawing. The last test goes through Engine instead, where a symbol swap
 * alone brings a scheme into being.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "scheme/engine.h"
#include "scheme/scheme_image.h"
#include "support/ascii_image.h"
#include "support/reference_scheme.h"
#include "test_pictures.h"

namespace kanvik {
namespace {

PictureModel ModelOf(const Picture& picture) {
  PictureModel model;
  BuildPaletteAndGrid(picture, model);
  return model;
}

// Lets MakeSchemeImage choose the size, so the image ends exactly where the last cells' 11 pixels
// end. Without symbols given, the default assignment applies, in which entry 0 shows nothing.
MonoImage DrawnScheme(const PictureModel& model, const SymbolAssignment& symbols = {}) {
  const GlyphSet glyphs;
  MonoImage scheme = MakeSchemeImage(model);
  DrawScheme(model, symbols, glyphs, scheme);
  return scheme;
}

// The leftmost 11 columns of a cell: its square's dotted left line and top line.
const std::vector<std::string> kEmptyCell = {
    "#.#.#.#.#.#", "...........", "#..........", "...........", "#..........", "...........",
    "#..........", "...........", "#..........", "#..........", "...........",
};

// A cell's square is 12 pixels wide and high but cells lie 11 apart, so its right and bottom lines
// fall on the next cell's left and top lines. With no next cell, the image stops just short of
// them.
TEST(SchemeImage, OnePixelGivesOneElevenPixelCellWithoutRightOrBottomLine) {
  const MonoImage scheme = DrawnScheme(ModelOf(test::MakePicture(1, 1, [](int, int) { return kWhite; })));
  ASSERT_EQ(scheme.Width(), 11);
  ASSERT_EQ(scheme.Height(), 11);
  EXPECT_TRUE(test::MatchesArt(scheme, 0, 0, kEmptyCell));
}

TEST(SchemeImage, CellsShowTheirSymbolsAndShareFrameLines) {
  SymbolAssignment symbols;
  symbols.Exchange(0, 3);  // entry 0 shows the vertical bar of K3, entry 3 shows nothing
  const Colour red = MakeColour(255, 0, 0);
  const PictureModel model = ModelOf(test::PictureFromArt({"ab", "aa"}, {red, kBlack}));
  const MonoImage scheme = DrawnScheme(model, symbols);
  ASSERT_EQ(scheme.Width(), 22);
  ASSERT_EQ(scheme.Height(), 22);
  // Column 11 is both the right line of the first cell and the left line of the second. The dots
  // restart with each cell instead of running on, hence the two adjacent black pixels at columns
  // 10 and 11 of the top line. The bar at column 5 recurs at column 16 in the lower right cell, 11
  // further on.
  EXPECT_TRUE(test::MatchesArt(scheme, 0, 0,
                               {
                                   "#.#.#.#.#.##.#.#.#.#.#",
                                   "......................",
                                   "#..........#..........",
                                   ".....#................",
                                   "#....#.....#..........",
                                   ".....#..........##....",
                                   "#....#.....#....##....",
                                   ".....#................",
                                   "#....#.....#..........",
                                   "#..........#..........",
                                   "......................",
                                   "#.#.#.#.#.##.#.#.#.#.#",
                                   "......................",
                                   "#..........#..........",
                                   ".....#..........#.....",
                                   "#....#.....#....#.....",
                                   ".....#..........#.....",
                                   "#....#.....#....#.....",
                                   ".....#..........#.....",
                                   "#....#.....#....#.....",
                                   "#..........#..........",
                                   "......................",
                               }));
}

TEST(SchemeImage, SizeIsElevenPixelsPerCell) {
  const MonoImage scheme = DrawnScheme(ModelOf(test::MakePicture(3, 2, [](int, int) { return kWhite; })));
  EXPECT_EQ(scheme.Width(), 33);
  EXPECT_EQ(scheme.Height(), 22);
  EXPECT_TRUE(DrawnScheme(ModelOf(Picture{})).Empty());
}

// The fast drawing must give exactly the image of the per-cell blits, padding bits included,
// in both of its loops (where the processor has no faster loop, the two are the same one).
TEST(SchemeImage, MatchesThePerCellBlitsOnRandomGrids) {
  if (!HasSimdSchemeLoop()) std::cout << "This processor has no faster scheme loop: the portable one is tested twice.\n";
  std::mt19937 random(20261222);
  const std::vector<std::pair<int, int>> sizes = {{1, 1},  {2, 1},  {1, 7},  {3, 2},  {5, 5},   {29, 3},
                                                  {31, 4}, {32, 2}, {33, 3}, {64, 3}, {65, 2}, {95, 4},
                                                  {96, 2}, {97, 13}, {500, 2}, {3, 500}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const int colours = 1 + static_cast<int>(random() % 32);
    // Colour values stay below 32, so the picture never has more distinct colours than the 32
    // entries the swaps below choose from.
    const PictureModel model = ModelOf(test::MakePicture(width, height, [&](int, int) {
      return static_cast<Colour>(random() % static_cast<unsigned>(colours));
    }));
    const GlyphSet glyphs;
    SymbolAssignment symbols;
    for (int i = 0; i < 10; ++i) symbols.Exchange(static_cast<int>(random() % 32), static_cast<int>(random() % 32));

    // The scheme's own size, and images reaching past the grid or cutting its last cells.
    const MonoImage exact = MakeSchemeImage(model);
    for (const auto& [wider, higher] : std::vector<std::pair<int, int>>{{0, 0}, {7, 3}, {-4, -6}, {-10, 12}}) {
      // For the 1 x 1 grid, whose scheme is 11 x 11, the offsets give images of 11 x 11, 18 x 14,
      // 7 x 5 and 1 x 23.
      const MonoImage blank(exact.Width() + wider, exact.Height() + higher);
      if (blank.Empty()) continue;
      SCOPED_TRACE("image " + std::to_string(blank.Width()) + " x " + std::to_string(blank.Height()));
      MonoImage reference = blank;
      test::DrawSchemeByBlits(model, symbols, glyphs, reference);
      for (const SchemeLoop loop : {SchemeLoop::Fastest, SchemeLoop::Portable}) {
        SCOPED_TRACE(loop == SchemeLoop::Fastest ? "fastest loop" : "portable loop");
        MonoImage fast = blank;
        DrawScheme(model, symbols, glyphs, fast, loop);
        EXPECT_EQ(fast, reference);
        // Ink asked for each cell row in turn: random rows of bits, none for some pixel rows,
        // ANDed into the 11 pixel rows of their cell row and nowhere else.
        std::vector<std::vector<std::uint8_t>> inkRows;
        // Starts as the drawing without ink and is completed by the callback while DrawScheme
        // runs, so it can be compared only after that call returns.
        MonoImage expected = reference;
        MonoImage inked = blank;
        int asked = 0;
        DrawScheme(model, symbols, glyphs, inked, loop, [&](int cellRow, CellRowInk& ink) {
          // Cell rows must be asked for from 0 upwards, each once and with none left out.
          EXPECT_EQ(cellRow, asked++);
          for (int r = 0; r < kCellPitch; ++r) {
            // The entry stays as the callback received it and expected gets no ink for it, so a
            // pointer still set from an earlier cell row would show as a mismatch.
            if (random() % 3 == 0) continue;
            // The drawing keeps a bare pointer into this row. Later emplace_back calls may move
            // the inner vectors, but their heap buffers stay where they are, so the pointer holds
            // until inkRows goes. Resizing a row after taking its data() would break that.
            std::vector<std::uint8_t>& row = inkRows.emplace_back(inked.Stride() + 64);
            // ORing two random values sets each bit with a chance of 3 in 4, so about a quarter of
            // the pixels are ink and much of the drawing beneath stays visible.
            for (std::uint8_t& byte : row) byte = static_cast<std::uint8_t>(random() | random());
            ink[static_cast<std::size_t>(r)] = row.data();
            const int y = kCellPitch * cellRow + r;
            // A cut image can end inside its last cell row: at 5 pixels high, rows 5 to 10 of cell
            // row 0 have nowhere to go, though ink is still offered for them.
            if (y >= expected.Height()) continue;
            // The whole stride is ANDed, so ink also has to reach the columns to the right of the
            // grid. ANDing can't set a bit, so padding that is 0 stays 0.
            for (std::size_t i = 0; i < expected.Stride(); ++i) expected.Row(y)[i] &= row[i];
          }
        });
        // Counts the cell rows that are at least partly inside the image, rounding up: a 2-row
        // grid on an image 16 pixels high gives (16 + 10) / 11 = 2. Image rows below the grid ask
        // for nothing.
        EXPECT_EQ(asked, (std::min(blank.Height(), kCellPitch * height) + kCellPitch - 1) / kCellPitch);
        EXPECT_EQ(inked, expected);
      }
    }
  }
}

TEST(SchemeImage, RedrawReplacesEverythingUnderTheCells) {
  const GlyphSet glyphs;
  const PictureModel model = ModelOf(test::MakePicture(9, 4, [](int x, int y) { return static_cast<Colour>((x + y) % 5); }));
  MonoImage scheme = MakeSchemeImage(model);
  // The image is filled with a pattern of black and white first, so a drawing that merely ANDed
  // onto old contents, or skipped white areas, would leave traces of it.
  for (int y = 0; y < scheme.Height(); ++y)
    for (int x = 0; x < scheme.Width(); ++x) scheme.SetPixel(x, y, (x * 31 + y * 17) % 3 == 0);
  DrawScheme(model, {}, glyphs, scheme);
  EXPECT_EQ(scheme, DrawnScheme(model));
}

// A swap before any picture draws the one-cell start model on a blank 601 x 257 image, where
// the square's right and bottom lines stay visible.
TEST(SchemeImage, SwapBeforeAnyPictureDrawsTheStartCellOnTheBlankControl) {
  Engine engine;
  EXPECT_FALSE(engine.HasScheme());
  engine.SwapSymbols(0, 5);
  ASSERT_TRUE(engine.HasScheme());
  const MonoImage& scheme = engine.SchemeImage();
  ASSERT_EQ(scheme.Width(), 601);
  ASSERT_EQ(scheme.Height(), 257);

  // The reference takes its model, symbols and glyphs from the engine itself, so it confirms the
  // drawing and the white remainder but not the engine's state. The art below pins that down: the
  // swap gives entry 0 a hollow square, and the cell's closing lines stand at column 11 and row
  // 11.
  MonoImage reference(601, 257);
  test::DrawSchemeByBlits(engine.Model(), engine.Symbols(), engine.Glyphs(), reference);
  EXPECT_EQ(scheme, reference);
  EXPECT_TRUE(test::MatchesArt(scheme, 0, 0,
                               {
                                   "#.#.#.#.#.##.",
                                   ".............",
                                   "#..........#.",
                                   "...######....",
                                   "#..#....#..#.",
                                   "...#....#....",
                                   "#..#....#..#.",
                                   "...#....#....",
                                   "#..######..#.",
                                   "#..........#.",
                                   ".............",
                                   "#.#.#.#.#.##.",
                                   ".............",
                               }));
}

}  // namespace
}  // namespace kanvik
