#pragma once

#include <array>

#include "glyphs/glyph_data.h"
#include "raster/mono_image.h"

namespace kanvik {

/// Makes the 1-bit picture of a glyph from its rows (ink black, paper white).
MonoImage GlyphImage(const GlyphRows& glyph);

/// The 37 glyphs and the symbol assignment: which glyph stands for each palette entry.
class GlyphSet {
 public:
  /// Loads every glyph; the assignment starts as the identity (entry i shows glyph Ki).
  GlyphSet();

  /// The glyph Kn.
  const MonoImage& Symbol(int number) const { return symbols_.at(static_cast<std::size_t>(number)); }
  /// The glyph shown for a palette entry.
  const MonoImage& SymbolFor(int entry) const { return Symbol(SymbolNumber(entry)); }
  /// The number n of the glyph Kn that a palette entry shows.
  int SymbolNumber(int entry) const { return assignment_.at(static_cast<std::size_t>(entry)); }
  const MonoImage& Frame(FrameGlyph which) const { return frames_.at(static_cast<std::size_t>(which)); }

  /// Exchanges the symbols of two palette entries.
  void Exchange(int entryA, int entryB);

 private:
  std::array<MonoImage, kSymbolCount> symbols_;
  std::array<MonoImage, kFrameCount> frames_;
  std::array<int, kSymbolCount> assignment_{};
};

}  // namespace kanvik
