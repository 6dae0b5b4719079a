/*
 * Helpers for text and colour on the PDF pages. The font and its size are state of the cairo
 * context, so text is measured and shown in whatever was set last, and a caller selects the font
 * first. The show functions pass text to cairo as it is; ValidUtf8 is the step that makes
 * arbitrary bytes fit for them.
 */
#include "chart/pdf_draw.h"

#include <algorithm>
#include <cstdio>

#include "threads/colour_science.h"

namespace kanvik::pdf {

void SelectTextFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void ShowText(cairo_t* cr, double x, double y, const std::string& text, Align align) {
  // Moves x back by half the width or all of it: text 40 wide at x = 100 starts at 80 when centred
  // and at 60 when right-aligned.
  if (align != Align::Left) x -= TextWidth(cr, text) / (align == Align::Centre ? 2.0 : 1.0);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

void SetColour(cairo_t* cr, Colour colour) {
  cairo_set_source_rgb(cr, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0);
}

double RelativeLuminance(Colour colour) {
  // The weights apply to linear light, so each channel is linearised first; they add up to 1.
  return 0.2126 * LinearFromSrgb8(RedOf(colour)) + 0.7152 * LinearFromSrgb8(GreenOf(colour)) +
         0.0722 * LinearFromSrgb8(BlueOf(colour));
}

double ContrastRatio(Colour a, Colour b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter, and 0.05 keeps
  // the divisor above zero for black.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pure red has luminance 0.2126: white gives 1.05 / 0.2626 = 4.0 and black 0.2626 / 0.05 = 5.25,
// so the ink is black. A tie also goes to black.
Colour SymbolInkOn(Colour fill) { return ContrastRatio(fill, kWhite) > ContrastRatio(fill, kBlack) ? kWhite : kBlack; }

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte at once, so `text` must not be empty.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;   // the range of the second byte, which rules out overlong forms,
  unsigned char high = 0xBF;  // surrogates and code points past U+10FFFF
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 80 80 would be an overlong form, and ED A0 80 the surrogate U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so a sequence cut off at the end is rejected before its missing
  // bytes are read.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    if (length == 0) {
      valid += "\uFFFD";
      // Only one byte is skipped, so a good character after a broken sequence survives: E2 82 41
      // becomes two U+FFFD and then «A».
      text.remove_prefix(1);
    } else {
      valid.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return valid;
}

void ShowFitted(cairo_t* cr, double x, double y, const std::string& text, double size, double width) {
  cairo_set_font_size(cr, size);
  const double natural = TextWidth(cr, text);
  // Width grows in proportion to size: text 250 wide at size 10 is set at 8 to fit 200. The size
  // chosen stays set on the context.
  if (natural > width) cairo_set_font_size(cr, size * width / natural);
  ShowText(cr, x, y, text);
}

std::string Decimal(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result = text;
  for (char& c : result)
    if (c == '.') c = ',';
  return result;
}

}  // namespace kanvik::pdf
