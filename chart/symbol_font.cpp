#include "chart/symbol_font.h"

#include <array>
#include <string>

#include "glyphs/glyph_set.h"
#include "raster/rect.h"

namespace kanvik {

namespace {

// Glyph pixels per em: the scheme's cell pitch, the 10 glyph pixels centred in it.
constexpr double kPixelsPerEm = 11.0;
constexpr double kGlyphOffset = 0.5;

cairo_status_t RenderSymbol(cairo_scaled_font_t* /*font*/, unsigned long glyph, cairo_t* cr,
                            cairo_text_extents_t* extents) {
  extents->x_advance = 1.0;
  if (glyph >= kSymbolRows.size()) return CAIRO_STATUS_SUCCESS;
  // The ink as few rectangles, each row's runs merged with the same runs below them.
  for (const Rect& r : InkRects(GlyphImage(kSymbolRows[glyph])))
    cairo_rectangle(cr, (kGlyphOffset + r.x) / kPixelsPerEm, (kGlyphOffset + r.y) / kPixelsPerEm,
                    r.width / kPixelsPerEm, r.height / kPixelsPerEm);
  cairo_fill(cr);
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t SymbolOfCharacter(cairo_scaled_font_t* /*font*/, unsigned long unicode, unsigned long* glyph) {
  const unsigned long symbol = unicode - kFirstSymbolCharacter;
  *glyph = unicode >= kFirstSymbolCharacter && symbol < kSymbolRows.size() ? symbol : 0;
  return CAIRO_STATUS_SUCCESS;
}

// U+E000 to U+E01F in UTF-8: EE 80 80 to EE 80 9F.
constexpr int kCharacterBytes = 3;
void AppendSymbolCharacter(std::string& text, int symbol) {
  const char32_t c = kFirstSymbolCharacter + static_cast<char32_t>(symbol);
  text += static_cast<char>(0xE0 | (c >> 12));
  text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  text += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

SymbolFont::SymbolFont() : face_(cairo_user_font_face_create()) {
  cairo_user_font_face_set_render_glyph_func(face_, RenderSymbol);
  cairo_user_font_face_set_unicode_to_glyph_func(face_, SymbolOfCharacter);
}

SymbolFont::~SymbolFont() { cairo_font_face_destroy(face_); }

void SymbolFont::Select(cairo_t* cr, double em) const {
  cairo_set_font_face(cr, face_);
  cairo_set_font_size(cr, em);
}

void SymbolFont::ShowRow(cairo_t* cr, std::span<const int> symbols, double x, double y, double pitch) {
  if (symbols.empty()) return;
  std::string text;
  text.reserve(symbols.size() * kCharacterBytes);
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(symbols.size());
  std::vector<cairo_text_cluster_t> clusters(symbols.size(), cairo_text_cluster_t{kCharacterBytes, 1});
  // A user font's glyph origin is its em square's top-left corner.
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    AppendSymbolCharacter(text, symbols[i]);
    glyphs.push_back({static_cast<unsigned long>(symbols[i]), x + pitch * static_cast<double>(i), y});
  }
  cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(), static_cast<int>(glyphs.size()),
                         clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

}  // namespace kanvik
