/*
 * Loads the compiled-in symbol font through FreeType, wraps it as a cairo font face and shows rows
 * of symbols as text. FreeType's objects are tied to the cairo face as user data, so they live as
 * long as cairo needs them, even past the SymbolFont.
 */
#include "chart/symbol_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "chart/symbol_font_data.h"
#include "glyphs/glyph_data.h"
#include "raster/error.h"

namespace kanvik {
namespace {

// FreeType's library and the face cairo draws from, freed when cairo lets go of its font face
// (the PDF surface may hold it until the document is finished).
struct LoadedFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

// Also called after a partly failed load, hence the null checks. The face goes first, because
// freeing the library would take its faces with it.
void FreeLoadedFace(void* data) {
  auto* loaded = static_cast<LoadedFace*>(data);
  if (loaded->face != nullptr) FT_Done_Face(loaded->face);
  if (loaded->library != nullptr) FT_Done_FreeType(loaded->library);
  delete loaded;
}

// Cairo identifies user data by the key's address; its contents don't matter.
const cairo_user_data_key_t kLoadedFaceKey{};

[[noreturn]] void FontFailed() { throw Error("Не удалось загрузить шрифт символов схемы"); }

// Symbol k is glyph k + 1 of the font, after .notdef.
unsigned long GlyphOf(int symbol) { return static_cast<unsigned long>(symbol) + 1; }

// U+E000 to U+E01F in UTF-8: EE 80 80 to EE 80 9F.
constexpr int kCharacterBytes = 3;
// Symbol 5 is U+E005 and gives EE 80 85.
void AppendSymbolCharacter(std::string& text, int symbol) {
  const char32_t c = kFirstSymbolCharacter + static_cast<char32_t>(symbol);
  text += static_cast<char>(0xE0 | (c >> 12));
  text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  text += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

SymbolFont::SymbolFont() {
  auto* loaded = new LoadedFace;
  const std::span<const unsigned char> bytes = SymbolFontBytes();
  if (FT_Init_FreeType(&loaded->library) != 0 ||
      FT_New_Memory_Face(loaded->library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &loaded->face) != 0) {
    FreeLoadedFace(loaded);
    FontFailed();
  }
  // ShowRow computes glyph numbers without asking the font, so a font that disagrees with GlyphOf
  // is refused here; otherwise the drawn symbol and its text could differ.
  for (int k = 0; k < kPrintedSymbolCount; ++k) {
    if (FT_Get_Char_Index(loaded->face, kFirstSymbolCharacter + static_cast<FT_ULong>(k)) != GlyphOf(k)) {
      FreeLoadedFace(loaded);
      FontFailed();
    }
  }
  face_ = cairo_ft_font_face_create_for_ft_face(loaded->face, FT_LOAD_NO_HINTING);
  // On success cairo owns `loaded` and frees it with the face's last reference. On failure nothing
  // is attached, so it is freed by hand, after the cairo face that uses it.
  if (cairo_font_face_set_user_data(face_, &kLoadedFaceKey, loaded, FreeLoadedFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face_);
    FreeLoadedFace(loaded);
    FontFailed();
  }
}

// Drops only this object's reference; a surface may still hold its own.
SymbolFont::~SymbolFont() { cairo_font_face_destroy(face_); }

void SymbolFont::Select(cairo_t* cr, double em) const {
  cairo_set_font_face(cr, face_);
  cairo_set_font_size(cr, em);
}

// With y = 100 and a pitch of 10 the baseline is at 108, and the third symbol starts at x + 20.
void SymbolFont::ShowRow(cairo_t* cr, std::span<const int> symbols, double x, double y, double pitch) {
  if (symbols.empty()) return;
  std::string text;
  text.reserve(symbols.size() * kCharacterBytes);
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(symbols.size());
  // Each cluster ties three bytes of text to one glyph, which is what makes the row readable as
  // text.
  std::vector<cairo_text_cluster_t> clusters(symbols.size(), cairo_text_cluster_t{kCharacterBytes, 1});
  const double baseline = y + pitch * kAscent;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    AppendSymbolCharacter(text, symbols[i]);
    glyphs.push_back({GlyphOf(symbols[i]), x + pitch * static_cast<double>(i), baseline});
  }
  cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(), static_cast<int>(glyphs.size()),
                         clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

}  // namespace kanvik
