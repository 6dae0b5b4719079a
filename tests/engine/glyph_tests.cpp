/*
 * Checks the fixed bitmaps the scheme is drawn from, and the assignment that says which symbol
 * stands for which palette entry. The glyph tests read a GlyphSet as art, as stored bytes and
 * pixel by pixel; symbols are 10 x 10 and frame pieces 12 x 12. The assignment must stay a
 * permutation through exchanges, since the lookup from symbol back to entry depends on it.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "glyphs/glyph_set.h"
#include "glyphs/symbol_assignment.h"
#include "support/ascii_image.h"

namespace kanvik {
namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<unsigned> values) {
  std::vector<std::uint8_t> out;
  for (const unsigned v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

TEST(GlyphSet, CellSquareHasItsVerticalPairOfDotsAtRows8And9) {
  const GlyphSet glyphs;
  // Strict alternation over 12 rows cannot put dots on both row 0 and row 11, so the adjacent rows
  // 8 and 9 take up the difference.
  EXPECT_TRUE(test::MatchesArt(glyphs.Frame(kCellSquare), 0, 0,
                               {
                                   "#.#.#.#.#.##",
                                   "............",
                                   "#..........#",
                                   "............",
                                   "#..........#",
                                   "............",
                                   "#..........#",
                                   "............",
                                   "#..........#",
                                   "#..........#",
                                   "............",
                                   "#.#.#.#.#.##",
                               }));
}

TEST(GlyphSet, StoredRowsRunBottomRowFirstAsTheResourcesHoldThem) {
  const GlyphSet glyphs;
  std::vector<std::uint8_t> k1;
  // A set bit is white, the highest bit is the leftmost pixel, and rows are padded to 4 bytes.
  // 0xFF 0xC0 is ten white pixels; 0xF3 leaves pixels 4 and 5 black.
  for (int i = 0; i < 4; ++i) k1.insert(k1.end(), {0xFF, 0xC0, 0, 0});
  for (int i = 0; i < 2; ++i) k1.insert(k1.end(), {0xF3, 0xC0, 0, 0});
  for (int i = 0; i < 4; ++i) k1.insert(k1.end(), {0xFF, 0xC0, 0, 0});
  EXPECT_EQ(test::StoredRows(glyphs.Symbol(1)), k1);

  // Symbol 1 reads the same either way up, so the row order shows only here: the two adjacent 0x7F
  // 0xE0 rows come third and fourth, which are rows 9 and 8 from the top.
  EXPECT_EQ(test::StoredRows(glyphs.Frame(kCellSquare)),
            Bytes({0x55, 0x40, 0, 0, 0xFF, 0xF0, 0, 0, 0x7F, 0xE0, 0, 0, 0x7F, 0xE0, 0, 0,
                   0xFF, 0xF0, 0, 0, 0x7F, 0xE0, 0, 0, 0xFF, 0xF0, 0, 0, 0x7F, 0xE0, 0, 0,
                   0xFF, 0xF0, 0, 0, 0x7F, 0xE0, 0, 0, 0xFF, 0xF0, 0, 0, 0x55, 0x40, 0, 0}));
}

TEST(GlyphSet, SymbolsAreDistinctAndKeepAPaperMarginOnEverySide) {
  const GlyphSet glyphs;
  std::set<std::vector<std::uint8_t>> seen;
  for (int n = 0; n < kSymbolCount; ++n) {
    const MonoImage& glyph = glyphs.Symbol(n);
    ASSERT_EQ(glyph.Width(), 10);
    ASSERT_EQ(glyph.Height(), 10);
    EXPECT_TRUE(seen.insert(test::StoredRows(glyph)).second) << "K" << n << " repeats another glyph";
    int ink = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        if (glyph.IsWhite(x, y)) continue;
        ++ink;
        EXPECT_TRUE(x >= 1 && x <= 8 && y >= 1 && y <= 8) << "K" << n << " has ink at (" << x << ", " << y << ")";
      }
    // Symbol 0 is blank and must be the only blank one.
    EXPECT_EQ(ink == 0, n == 0) << "K" << n;
  }
}

TEST(GlyphSet, EachEdgePieceBlackensExactlyOneFullLine) {
  const GlyphSet glyphs;
  struct Case {
    FrameGlyph piece;
    bool vertical;
    int line;
  };
  for (const Case c : {Case{kEdgeLeft, true, 0}, Case{kEdgeUpper, false, 0}, Case{kEdgeRight, true, 11},
                       Case{kEdgeLower, false, 11}}) {
    const MonoImage& glyph = glyphs.Frame(c.piece);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool onLine = (c.vertical ? x : y) == c.line;
        EXPECT_EQ(glyph.IsWhite(x, y), !onLine) << "piece " << c.piece << " at (" << x << ", " << y << ")";
      }
  }
}

TEST(SymbolAssignment, ExchangesPermuteTheAssignment) {
  SymbolAssignment glyphs;
  for (int i = 0; i < kSymbolCount; ++i) EXPECT_EQ(glyphs.SymbolNumber(i), i);
  glyphs.Exchange(0, 3);
  EXPECT_EQ(glyphs.SymbolNumber(0), 3);
  EXPECT_EQ(glyphs.SymbolNumber(3), 0);
  glyphs.Exchange(0, 3);
  EXPECT_EQ(glyphs.SymbolNumber(0), 0);
  for (int i = 0; i < 100; ++i) glyphs.Exchange((i * 7) % 32, (i * 13 + 5) % 32);
  std::set<int> shown;
  for (int i = 0; i < kSymbolCount; ++i) shown.insert(glyphs.SymbolNumber(i));
  // If a symbol were lost another would be shown twice, and the set would hold fewer than 32.
  EXPECT_EQ(shown.size(), 32U);
  for (int i = 0; i < kSymbolCount; ++i) EXPECT_EQ(glyphs.SymbolNumber(glyphs.EntryShowing(i)), i);
}

}  // namespace
}  // namespace kanvik
