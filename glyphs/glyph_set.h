#pragma once

#include <array>

#include "glyphs/glyph_data.h"
#include "raster/mono_image.h"

namespace kanvik {

/// Makes the 1-bit picture of a glyph from its rows (ink black, paper white).
MonoImage GlyphImage(const GlyphRows& glyph);

/// The 37 glyphs: 32 symbols and 5 frame pieces. Which symbol each palette entry shows is the
/// pattern's (SymbolAssignment), not the glyph set's.
class GlyphSet {
 public:
  /// Loads every glyph.
  GlyphSet();

  /// The glyph Kn.
  const MonoImage& Symbol(int number) const { return symbols_.at(static_cast<std::size_t>(number)); }
  const MonoImage& Frame(FrameGlyph which) const { return frames_.at(static_cast<std::size_t>(which)); }

 private:
  std::array<MonoImage, kSymbolCount> symbols_;
  std::array<MonoImage, kFrameCount> frames_;
};

}  // namespace kanvik
