#pragma once

#include <array>
#include <cstddef>
#include <numeric>
#include <utility>

#include "glyphs/glyph_data.h"

namespace kanvik {

/// Which glyph Kn each palette entry shows. Starts as the identity (entry i shows Ki); only
/// exchanges change it, so it always stays a permutation of the 32 symbols.
class SymbolAssignment {
 public:
  SymbolAssignment() { std::iota(numbers_.begin(), numbers_.end(), 0); }

  /// The number n of the glyph Kn that a palette entry shows; throws std::out_of_range past 31.
  int SymbolNumber(int entry) const { return numbers_.at(static_cast<std::size_t>(entry)); }
  /// The entry that shows glyph Kn.
  int EntryShowing(int number) const;
  /// Exchanges the symbols of two palette entries.
  void Exchange(int entryA, int entryB) {
    std::swap(numbers_.at(static_cast<std::size_t>(entryA)), numbers_.at(static_cast<std::size_t>(entryB)));
  }

  bool operator==(const SymbolAssignment&) const = default;

 private:
  std::array<int, kSymbolCount> numbers_{};
};

inline int SymbolAssignment::EntryShowing(int number) const {
  for (std::size_t entry = 0; entry < numbers_.size(); ++entry)
    if (numbers_[entry] == number) return static_cast<int>(entry);
  return -1;
}

}  // namespace kanvik
