#include "intake/oxs_intake.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string_view>

#include "glyphs/glyph_data.h"
#include "scheme/symbol_contrast.h"
#include "threads/pattern_threads.h"

namespace kanvik {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The range's thread a palette item names, or -1: a number the range has, under the range's
// brand or none.
int RangeThreadOf(const OxsThread& thread, const ThreadRange& range) {
  if (!thread.brand.empty() && !SameLetters(thread.brand, range.Brand())) return -1;
  return range.Find(thread.number);
}

// A colour for the cloth's cells that no thread's cell has: the cloth's own unless taken, else
// the first of cloth ^ 1, cloth ^ 2, ... that is free, a step too small to see.
Colour FreeClothPixel(Colour cloth, const std::vector<Colour>& threadColours) {
  const auto taken = [&](Colour c) {
    return std::find(threadColours.begin(), threadColours.end(), c) != threadColours.end();
  };
  for (Colour step = 0; step <= threadColours.size(); ++step)
    if (!taken(cloth ^ step)) return cloth ^ step;
  return cloth;  // not reached: threadColours.size() + 1 distinct candidates
}

// The symbol number a thread of ours shows in the scheme, or -1 for a symbol not ours. The 33rd
// symbol is printed for an entry that shows the blank; the blank itself is never printed for a
// thread, so a thread naming it is no chart of ours.
int OurSymbolNumber(const OxsThread& thread) {
  if (thread.symbolFont != kOxsSymbolFont) return -1;
  const int number = thread.symbol - kOxsFirstSymbolCode;
  if (number == kSymbolCount) return kBlankSymbol;
  return number > kBlankSymbol && number < kSymbolCount ? number : -1;
}

// Each thread colour's symbol number, in the palette's order, where every thread is ours.
std::vector<std::pair<Colour, int>> OurSymbols(const OxsChart& chart, const std::vector<Colour>& threadColours) {
  std::vector<std::pair<Colour, int>> symbols;
  for (std::size_t i = 0; i < chart.palette.size(); ++i) {
    const int number = OurSymbolNumber(chart.palette[i]);
    if (number < 0) return {};
    symbols.emplace_back(threadColours[i], number);
  }
  return symbols;
}

bool HasVisibleText(const std::string& text) { return text.find_first_not_of(" \t\r\n") != std::string::npos; }

// Exchanges symbols until each entry shows the one it is given (a permutation of them all).
void AssignSymbols(SymbolAssignment& symbols, const std::array<int, kPaletteSize>& given) {
  for (int entry = 0; entry < kPaletteSize; ++entry)
    symbols.Exchange(entry, symbols.EntryShowing(given[static_cast<std::size_t>(entry)]));
}

}  // namespace

OxsPicture PictureOfOxs(const OxsRead& read, const ThreadRange& range) {
  const OxsChart& chart = read.chart;
  OxsPicture oxs;
  oxs.dropped = read.dropped;
  std::vector<Colour> threadColours;
  threadColours.reserve(chart.palette.size());
  for (const OxsThread& thread : chart.palette) {
    const int inRange = RangeThreadOf(thread, range);
    threadColours.push_back(inRange >= 0 ? range.At(inRange).colour : thread.colour);
    if (inRange >= 0) oxs.rangeThreads.emplace_back(threadColours.back(), inRange);
  }
  // Cells not yet stitched are marked by a thread number of none.
  const std::size_t cells = static_cast<std::size_t>(chart.width) * static_cast<std::size_t>(chart.height);
  std::vector<int> threadOfCell(cells, -1);
  for (const OxsStitch& stitch : chart.stitches)
    threadOfCell[static_cast<std::size_t>(stitch.y) * static_cast<std::size_t>(chart.width) +
                 static_cast<std::size_t>(stitch.x)] = stitch.palindex - 1;
  oxs.symbols = OurSymbols(chart, threadColours);
  if (HasVisibleText(chart.title)) oxs.title = chart.title;
  oxs.author = chart.author;
  oxs.copyright = chart.copyright;
  oxs.cloth = chart.cloth;
  oxs.clothCells = std::find(threadOfCell.begin(), threadOfCell.end(), -1) != threadOfCell.end();
  std::vector<Colour> usedColours;
  for (const int thread : threadOfCell)
    if (thread >= 0) usedColours.push_back(threadColours[static_cast<std::size_t>(thread)]);
  std::sort(usedColours.begin(), usedColours.end());
  usedColours.erase(std::unique(usedColours.begin(), usedColours.end()), usedColours.end());
  oxs.clothPixel = FreeClothPixel(chart.cloth, usedColours);

  oxs.picture.width = chart.width;
  oxs.picture.height = chart.height;
  oxs.picture.pixels.reserve(cells);
  for (const int thread : threadOfCell)
    oxs.picture.pixels.push_back(thread < 0 ? oxs.clothPixel : threadColours[static_cast<std::size_t>(thread)]);
  return oxs;
}

Pattern PatternOfOxs(const Picture& sized, const OxsPicture& oxs, const ThreadSelection& threads) {
  const ThreadRange& range = threads.Range();
  Pattern pattern = PatternOf(sized, threads);
  const auto rangeThreadOf = [&](Colour colour) {
    const auto found = std::find_if(oxs.rangeThreads.begin(), oxs.rangeThreads.end(),
                                    [colour](const auto& pair) { return pair.first == colour; });
    return found == oxs.rangeThreads.end() ? -1 : found->second;
  };
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  int blankEntry = -1;
  pattern.clothColour = oxs.cloth;
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const auto e = static_cast<std::size_t>(entry);
    if (cells[e] == 0) {
      if (blankEntry < 0) blankEntry = entry;
      continue;
    }
    const Colour colour = pattern.model.palette[e];
    // The file says which cells are the cloth: those without a stitch. A thread of the cloth's
    // colour is still stitched, so no thread of the file is lost.
    if (oxs.clothCells && colour == oxs.clothPixel) {
      blankEntry = entry;
      pattern.clothEntry = entry;
      pattern.threads[e].reset();
    } else if (const int thread = rangeThreadOf(colour); thread >= 0) {
      // The file's own thread, where the nearest by colour may be another of the same colour.
      pattern.threads[e] = ThreadForEntry(pattern, entry, range, thread, ThreadSource::Nearest);
    }
  }
  if (blankEntry >= 0) pattern.symbols.Exchange(pattern.symbols.EntryShowing(kBlankSymbol), blankEntry);
  if (!KeepChartSymbols(pattern, oxs)) ChooseReadableSymbols(pattern.model, pattern.symbols);
  return pattern;
}

bool KeepChartSymbols(Pattern& pattern, const OxsPicture& oxs) {
  if (oxs.symbols.empty()) return false;
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  const int clothEntry = pattern.ClothEntry();
  constexpr int kNone = -1;
  std::array<int, kPaletteSize> given{};
  given.fill(kNone);
  std::array<bool, kSymbolCount> taken{};
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const auto e = static_cast<std::size_t>(entry);
    if (cells[e] == 0 || entry == clothEntry) continue;
    // Threads of one colour are one entry: the first listed gives it its symbol.
    const auto found = std::find_if(oxs.symbols.begin(), oxs.symbols.end(),
                                    [&](const auto& pair) { return pair.first == pattern.model.palette[e]; });
    if (found == oxs.symbols.end() || taken[static_cast<std::size_t>(found->second)]) return false;
    given[e] = found->second;
    taken[static_cast<std::size_t>(found->second)] = true;
  }
  if (clothEntry >= 0 && !taken[kBlankSymbol]) {
    given[static_cast<std::size_t>(clothEntry)] = kBlankSymbol;
    taken[kBlankSymbol] = true;
  }
  // The cloth's entry, should a thread have the blank, and the entries without cells.
  std::size_t next = 0;
  for (int& symbol : given) {
    if (symbol != kNone) continue;
    while (taken[next]) ++next;
    symbol = static_cast<int>(next);
    taken[next] = true;
  }
  AssignSymbols(pattern.symbols, given);
  return true;
}

std::string OxsDroppedLine(const std::vector<std::string>& dropped) {
  if (dropped.empty()) return {};
  std::string line = "Из схемы OXS не перенесено: ";
  for (std::size_t i = 0; i < dropped.size(); ++i) line += (i > 0 ? "; " : "") + dropped[i];
  return line;
}

}  // namespace kanvik
