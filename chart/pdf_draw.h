#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

#include "raster/colour.h"

namespace kanvik::pdf {

/// Points (the PDF's unit, 1/72 inch) in a millimetre.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double Mm(double mm) { return mm * kPointsPerMm; }

/// The text font of every page: DejaVu Sans, found through fontconfig and embedded by cairo.
void SelectTextFont(cairo_t* cr, double size, bool bold = false);

enum class Align { Left, Centre, Right };
/// Shows UTF-8 text with its baseline at y, its left edge, middle or right edge at x.
void ShowText(cairo_t* cr, double x, double y, const std::string& text, Align align = Align::Left);
/// The advance width of UTF-8 text in the current font.
double TextWidth(cairo_t* cr, const std::string& text);

void SetColour(cairo_t* cr, Colour colour);

/// WCAG's relative luminance of an sRGB colour: 0 for black, 1 for white.
double RelativeLuminance(Colour colour);
/// WCAG's contrast ratio of two colours, from 1 (the same luminance) to 21 (black and white).
double ContrastRatio(Colour a, Colour b);
/// The ink of a symbol on a cell of `fill`: white or black, whichever contrasts more. One of
/// them always reaches at least 4.58 : 1.
Colour SymbolInkOn(Colour fill);

/// The text with each byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD:
/// file names need not be UTF-8, and cairo refuses text that is not.
std::string ValidUtf8(std::string_view text);

/// Shows text on one line from x at baseline y, in the current font at most at `size`, smaller
/// when needed to stay within `width`.
void ShowFitted(cairo_t* cr, double x, double y, const std::string& text, double size, double width);

/// A number with one decimal, written the Russian way (a comma).
std::string Decimal(double value, int decimals = 1);

}  // namespace kanvik::pdf
