/*
 * Counts the cells of each palette entry and uses those counts to choose chart symbols, so that
 * stitched cells do not print as blank cloth.
 */
#include "scheme/pattern.h"

namespace kanvik {

std::array<long, kPaletteSize> Pattern::CellsPerEntry() const {
  std::array<long, kPaletteSize> counts{};
  if (Empty()) return counts;
  const std::uint8_t* cell = model.grid.Data();
  for (std::size_t i = 0; i < model.grid.Size(); ++i) ++counts[cell[i] & kColourIndexMask];
  return counts;
}

std::array<int, kPaletteSize> Pattern::PrintedSymbols() const {
  std::array<int, kPaletteSize> printed{};
  const std::array<long, kPaletteSize> cells = CellsPerEntry();
  std::array<bool, kSymbolCount> shown{};
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    printed[static_cast<std::size_t>(entry)] = symbols.SymbolNumber(entry);
    if (cells[static_cast<std::size_t>(entry)] > 0) shown[static_cast<std::size_t>(symbols.SymbolNumber(entry))] = true;
  }
  const int blankEntry = symbols.EntryShowing(kBlankSymbol);
  // A blank entry without cells keeps the blank, since nothing of it is printed.
  if (blankEntry != clothEntry && cells[static_cast<std::size_t>(blankEntry)] > 0) {
    // Starts past the blank: with symbols 0, 1 and 2 shown, the entry gets 3. The symbol the
    // scheme shows for occurring cloth counts as taken too.
    int symbol = 1;
    while (symbol < kSymbolCount && shown[static_cast<std::size_t>(symbol)]) ++symbol;
    printed[static_cast<std::size_t>(blankEntry)] = symbol < kSymbolCount ? symbol : kExtraSymbol;
  }
  // Overrides the scheme's symbol copied in the loop; -1 means no cloth and must not be used as an
  // index.
  if (clothEntry >= 0) printed[static_cast<std::size_t>(clothEntry)] = kBlankSymbol;
  return printed;
}

}  // namespace kanvik
