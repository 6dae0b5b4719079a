#include "chart/pdf_draw.h"

#include <cstdio>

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
  if (align != Align::Left) x -= TextWidth(cr, text) / (align == Align::Centre ? 2.0 : 1.0);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

void SetColour(cairo_t* cr, Colour colour) {
  cairo_set_source_rgb(cr, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0);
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
