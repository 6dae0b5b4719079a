/*
 * Turns the rows of each glyph into a 1-bit image once, at construction, so that lookups return
 * references.
 */
#include "glyphs/glyph_set.h"

namespace kanvik {

MonoImage GlyphImage(const GlyphRows& glyph) {
  MonoImage image(glyph.size, glyph.size);
  // At size 10, column 0 is bit 9 and column 9 is bit 0.
  for (int y = 0; y < glyph.size; ++y)
    for (int x = 0; x < glyph.size; ++x)
      if ((glyph.rows[static_cast<std::size_t>(y)] >> (glyph.size - 1 - x)) & 1)
        image.SetPixel(x, y, false);
  return image;
}

GlyphSet::GlyphSet() {
  for (std::size_t n = 0; n < symbols_.size(); ++n) symbols_[n] = GlyphImage(kSymbolRows[n]);
  for (std::size_t n = 0; n < frames_.size(); ++n) frames_[n] = GlyphImage(kFrameRows[n]);
}

}  // namespace kanvik
