#include "scheme/symbol_contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scheme/engine.h"
#include "scheme/pattern.h"
#include "test_pictures.h"

namespace kanvik {
namespace {

// Entries as model cells: each character names an entry, '0' to '9' then 'a' onwards.
PictureModel ModelOf(const std::vector<std::string>& rows) {
  PictureModel model;
  // The width comes from the first row, so there must be at least one row and the others must be
  // as long.
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.front().size());
  model.grid = CellGrid(width, height);
  // Last column and row are inclusive indexes: a grid 4 wide ends at 3.
  model.lastColumn = width - 1;
  model.lastRow = height - 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      // '9' gives 9, 'a' gives 10 and 'v' gives 31, the highest entry these tests use.
      model.grid.At(x, y) = static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
  return model;
}

TEST(SymbolContrast, CountsEachSharedCellEdgeOnceForBothEntries) {
  // Entry 0 meets entry 2 on three edges: beside it in the middle row, above it in column 1, and
  // above it in column 0 between the last two rows. Edges inside one colour count for nothing,
  // hence the zeros on the diagonal.
  const EntryContacts contacts = CountContacts(ModelOf({"0011", "0211", "2222"}));
  EXPECT_EQ(contacts[0][1], 1);
  EXPECT_EQ(contacts[1][0], contacts[0][1]);
  EXPECT_EQ(contacts[0][2], 3);
  EXPECT_EQ(contacts[1][2], 3);
  EXPECT_EQ(contacts[0][0], 0);
  EXPECT_EQ(contacts[2][2], 0);
}

TEST(SymbolContrast, FamiliesAndLookAlikes) {
  struct Case {
    int a, b;
    bool alike;
  };
  // Square, half, filled; circle, half, filled; diamond and filled diamond; the specks.
  const Case cases[] = {{5, 6, true},   {5, 7, true},   {6, 7, true},   {9, 18, true},  {9, 19, true},
                        {14, 15, true}, {1, 3, true},   {24, 26, true}, {7, 19, true},  {7, 15, true},
                        {5, 13, false}, {1, 7, false},  {9, 22, false}, {13, 26, false}, {20, 31, false},
                        // One inside the other: | in ||, - in =, / in //, the diamond in the circle;
                        // a dot inside = or a ring still reads as a dot.
                        {3, 28, true},  {26, 27, true}, {11, 4, true},  {14, 9, true},  {1, 27, false},
                        {1, 9, false},  {3, 9, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LookAlike(c.a, c.b), c.alike) << "K" << c.a << " K" << c.b;
    EXPECT_EQ(LookAlike(c.b, c.a), c.alike) << "K" << c.b << " K" << c.a;
    EXPECT_EQ(SymbolLikeness(c.a, c.b), SymbolLikeness(c.b, c.a));
  }
  EXPECT_FALSE(LookAlike(5, 5));
  EXPECT_EQ(SymbolLikeness(0, 7), 0);  // the blank has no ink to mistake
}

TEST(SymbolContrast, TouchingColoursGetUnlikeSymbolsAndTheBlankStays) {
  // Four colours side by side showing square, half square, filled square and circle: every
  // edge between two colours shows a look-alike pair.
  PictureModel model = ModelOf({"01234", "01234", "01234"});
  SymbolAssignment symbols;
  symbols.Exchange(1, 5);
  symbols.Exchange(2, 6);
  symbols.Exchange(3, 7);
  symbols.Exchange(4, 19);
  // Each row has four edges between colours, 12 in all. The edge from the blank to the square is
  // no look-alike, the other three are: 9 / 12 = 0.75.
  EXPECT_DOUBLE_EQ(LookAlikeShare(model, symbols), 0.75);
  ChooseReadableSymbols(model, symbols);
  EXPECT_EQ(symbols.SymbolNumber(0), kBlankSymbol);
  EXPECT_DOUBLE_EQ(LookAlikeShare(model, symbols), 0.0);
  // Still one symbol for each entry.
  std::vector<bool> seen(kSymbolCount);
  // The count reaches kSymbolCount only if no symbol is left out, and at() throws on a symbol
  // number past the end.
  for (int entry = 0; entry < kPaletteSize; ++entry) seen.at(static_cast<std::size_t>(symbols.SymbolNumber(entry))) = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kSymbolCount);
}

TEST(SymbolContrast, TheBlankStaysWhereverItIs) {
  PictureModel model = ModelOf({"0123", "4567", "89ab"});
  SymbolAssignment symbols;
  symbols.Exchange(0, 9);  // the cloth is entry 9
  ChooseReadableSymbols(model, symbols);
  EXPECT_EQ(symbols.EntryShowing(kBlankSymbol), 9);
}

TEST(SymbolContrast, TheResultDependsOnTheModelOnly) {
  // Thirty-two colours in a busy tiling: every assignment it starts from ends the same.
  PictureModel model = ModelOf({"0123456789abcdefghijklmnopqrstuv", "123456789abcdefghijklmnopqrstuv0",
                                "3579bdfhjlnprtv02468acegikmoqsu1", "v0utsrqponmlkjihgfedcba987654321"});
  SymbolAssignment fromIdentity;
  SymbolAssignment fromShuffled;
  // Entry 1 trades with 31, 2 with 30, up to 15 with 17. Entry 0 is left out because the blank
  // stays where it starts, so moving it would rightly give another result.
  for (int entry = 1; entry < 16; ++entry) fromShuffled.Exchange(entry, kPaletteSize - entry);
  ChooseReadableSymbols(model, fromIdentity);
  ChooseReadableSymbols(model, fromShuffled);
  EXPECT_EQ(fromIdentity, fromShuffled);
  SymbolAssignment again;
  ChooseReadableSymbols(model, again);
  EXPECT_EQ(again, fromIdentity);
}

TEST(SymbolContrast, EngineRedrawsTheSchemeWithTheNewSymbols) {
  Engine engine;
  const Colour colours[] = {MakeColour(250, 250, 250), MakeColour(10, 10, 10), MakeColour(200, 0, 0),
                            MakeColour(0, 200, 0)};
  engine.Open(test::MakePicture(8, 4, [&](int x, int) { return colours[x / 2]; }));
  engine.SwapSymbols(1, 5);
  engine.SwapSymbols(2, 6);
  engine.SwapSymbols(3, 7);
  const MonoImage before = engine.SchemeImage();
  engine.ChooseReadableSymbols();
  EXPECT_EQ(engine.Symbols().SymbolNumber(0), kBlankSymbol);
  EXPECT_DOUBLE_EQ(LookAlikeShare(engine.Model(), engine.Symbols()), 0.0);
  EXPECT_NE(engine.SchemeImage(), before);
}

TEST(SymbolContrast, EmptyAndOneColourModelsHaveNothingToSeparate) {
  PictureModel empty;
  // With inclusive last indexes, -1 means no cells, and the share must come out as 0 although
  // there are no edges to divide by.
  empty.lastColumn = -1;
  empty.lastRow = -1;
  EXPECT_DOUBLE_EQ(LookAlikeShare(empty, SymbolAssignment{}), 0.0);
  PictureModel plain = ModelOf({"000", "000"});
  SymbolAssignment symbols;
  ChooseReadableSymbols(plain, symbols);
  EXPECT_EQ(symbols.SymbolNumber(0), kBlankSymbol);
  EXPECT_DOUBLE_EQ(LookAlikeShare(plain, symbols), 0.0);
}

}  // namespace
}  // namespace kanvik
