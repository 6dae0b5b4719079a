#include "chart/legend_table.h"

#include <charconv>
#include <string>

#include "chart/pdf_draw.h"
#include "glyphs/glyph_data.h"

namespace kanvik::pdf {
namespace {

// Threads further than this from their stitches' mean colour are flagged.
constexpr double kPoorMatch = 5.0;
const double kLegendRow = Mm(4.8);
const double kNoteLine = Mm(4);
// The first note's step down plus the three optional notes, counted whether or not they are shown.
const double kLegendNotes = Mm(7) + 3 * kNoteLine;
// The frame sample is drawn as the chart draws frames.
const double kFrameSample = Mm(6);
constexpr double kFrameLine = 1.6;

struct LegendColumn {
  const char* heading;
  double x;  // from the left edge
  Align align;
};
// The third column is headed with the thread range's brand.
const LegendColumn kLegendColumns[] = {
    {"Символ", Mm(0), Align::Left},    {"Цвет", Mm(14), Align::Left},        {"", Mm(27), Align::Left},
    {"Название", Mm(41), Align::Left},    {"Крестиков", Mm(115), Align::Right},
    {"Метров (одна нить)", Mm(151), Align::Right}, {"Мотков", Mm(165), Align::Right},
    {"ΔE", Mm(178), Align::Right},
};

void DrawHeading(cairo_t* cr, const std::string& brand, double left, double y) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  SelectTextFont(cr, 8, true);
  // The loop must go by reference: the brand's column is recognised by its address, which a copy
  // would not share.
  for (const LegendColumn& column : kLegendColumns)
    ShowText(cr, left + column.x, y, &column == &kLegendColumns[2] ? brand : column.heading, column.align);
  cairo_move_to(cr, left, y + Mm(1.3));
  cairo_line_to(cr, left + Mm(180), y + Mm(1.3));
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

// True when the ΔE, as the legend shows it to one decimal, is above kPoorMatch: «5,0» is not.
// Rounded as the shown text is, and in every locale the same.
bool PoorMatch(double deltaE) {
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, deltaE, std::chars_format::fixed, 1);
  double shown = 0;
  std::from_chars(digits, written.ptr, shown);
  return shown > kPoorMatch;
}

// The width the name takes, leaving the stitch count's column clear.
const double kNameRoom = Mm(60);

// A symbol drawn from its pixels as shapes, so that the text layer keeps one symbol a row.
void DrawSymbolShape(cairo_t* cr, int symbol, double x, double top, double side) {
  const GlyphRows& glyph = PrintedSymbolRows(symbol);
  const double pixel = side / kSymbolSize;
  for (int row = 0; row < kSymbolSize; ++row)
    for (int column = 0; column < kSymbolSize; ++column)
      if ((glyph.rows[static_cast<std::size_t>(row)] >> (kSymbolSize - 1 - column)) & 1U)
        cairo_rectangle(cr, x + column * pixel, top + row * pixel, pixel, pixel);
  cairo_fill(cr);
  cairo_rectangle(cr, x, top, side, side);
  cairo_set_line_width(cr, 0.3);
  cairo_stroke(cr);
}

// The thread's name, then a note at the end of its column, and after it the symbol it names, if any.
void ShowNameAndNote(cairo_t* cr, const std::string& name, const std::string& note, const int* noteSymbol,
                     double cell, double left, double baseline, double top) {
  const double x = left + kLegendColumns[3].x;
  const double end = x + kNameRoom;
  const double noteEnd = noteSymbol != nullptr ? end - cell - Mm(1) : end;
  // The note a size smaller than the name, which it must leave room for; the name comes first in
  // the text, so that the row reads as symbol, number, name.
  SelectTextFont(cr, 7);
  const double noteX = noteEnd - TextWidth(cr, note);
  ShowFitted(cr, x, baseline, name, 8, noteX - x - Mm(2));
  SelectTextFont(cr, 7);
  ShowText(cr, noteX, baseline, note);
  SelectTextFont(cr, 8);
  if (noteSymbol != nullptr) DrawSymbolShape(cr, *noteSymbol, end - cell, top, cell);
}

// Another entry stitched in the same thread, if any.
const EntryThread* TwinOf(std::span<const EntryThread> threads, const EntryThread& used) {
  // Entries are told apart by address, so `used` must be an element of `threads`, not a copy. The
  // first match wins: if entries A, B and C share a thread, A refers to B, and both B and C refer
  // to A.
  if (!used.thread) return nullptr;
  for (const EntryThread& other : threads)
    if (&other != &used && other.thread && other.thread->number == used.thread->number) return &other;
  return nullptr;
}

void DrawRow(cairo_t* cr, const EntryThread& used, const EntryThread* twin, Colour cloth, const SymbolFont& font,
             double cell, double left, double baseline) {
  const double top = baseline - Mm(2.6);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, left + Mm(3), top, cell, cell);
  cairo_set_line_width(cr, 0.3);
  cairo_stroke(cr);
  font.Select(cr, cell);
  const int symbol = used.symbol;
  SymbolFont::ShowRow(cr, {&symbol, 1}, left + Mm(3), top, cell);

  if (used.cloth || used.thread) {
    cairo_rectangle(cr, left + kLegendColumns[1].x, top, Mm(9), cell);
    SetColour(cr, used.cloth ? cloth : used.thread->colour);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
  }
  SelectTextFont(cr, 8);
  if (used.cloth) {
    ShowText(cr, left + kLegendColumns[2].x, baseline, "Ткань (не вышивается)");
    return;
  }
  const double deltaE = used.thread ? used.thread->deltaE : 0.0;
  const bool poor = PoorMatch(deltaE);
  const std::string cells[] = {used.thread ? used.thread->number : "—", used.thread ? used.thread->name : "",
                               std::to_string(used.stitches),          Decimal(used.metres),
                               std::to_string(used.skeins),            Decimal(deltaE) + (poor ? " !" : "")};
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    const LegendColumn& column = kLegendColumns[i + 2];
    if (poor && i + 1 == std::size(cells)) SelectTextFont(cr, 8, true);
    if (i == 1 && used.blankInScheme)
      ShowNameAndNote(cr, cells[i], "в схеме BMP — пустая клетка", nullptr, cell, left, baseline, top);
    else if (i == 1 && twin != nullptr)
      ShowNameAndNote(cr, cells[i], "та же нитка, что у символа", &twin->symbol, cell, left, baseline, top);
    else
      ShowText(cr, left + column.x, baseline, cells[i], column.align);
  }
}

// "крестика" after a number ending in 1 (but not 11), "крестиков" after any other.
std::string StitchesAfterMore(int count) {
  // 21 and 101 take the first form; 11, 12 and 111 take the second.
  const bool one = count % 10 == 1 && count % 100 != 11;
  return std::to_string(count) + (one ? " крестика" : " крестиков");
}

// A bold line as the chart's frames are drawn, then what it means.
void DrawFrameNote(cairo_t* cr, int threshold, double left, double baseline) {
  // Raised 1 mm from the baseline to run beside the text's middle rather than under it.
  cairo_move_to(cr, left, baseline - Mm(1));
  cairo_line_to(cr, left + kFrameSample, baseline - Mm(1));
  cairo_set_line_width(cr, kFrameLine);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  ShowText(cr, left + kFrameSample + Mm(2), baseline,
           "— обводка участков больше " + StitchesAfterMore(threshold) + ", не шов назад.");
}

}  // namespace

// One row more than the entries, as room beyond the last baseline: 32 entries give 33 × 4.8 + 19 =
// 177.4 mm, while the lowest note's baseline is at most 172.6 mm below the top.
double LegendTableHeight(std::size_t rows) { return kLegendRow * static_cast<double>(rows + 1) + kLegendNotes; }

void DrawLegendTable(cairo_t* cr, std::span<const EntryThread> threads, const std::string& brand, Colour cloth,
                     const SymbolFont& font, double symbolSide, const LegendNotes& notes, double left, double top) {
  double y = top;
  DrawHeading(cr, brand, left, y);
  bool anyPoor = false;
  for (const EntryThread& used : threads) {
    y += kLegendRow;
    DrawRow(cr, used, TwinOf(threads, used), cloth, font, symbolSide, left, y);
    anyPoor = anyPoor || (used.thread && PoorMatch(used.thread->deltaE));
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  SelectTextFont(cr, 7.5);
  y += Mm(7);
  ShowText(cr, left, y, "ΔE — отличие цвета нитки от среднего цвета картинки на её крестиках (CIEDE2000).");
  if (anyPoor) {
    y += kNoteLine;
    SelectTextFont(cr, 7.5, true);
    ShowText(cr, left, y, "! — ΔE больше 5: к этому цвету может найтись нитка ближе, подберите её по образцу.");
    SelectTextFont(cr, 7.5);
  }
  if (notes.frameThreshold) {
    y += kNoteLine;
    DrawFrameNote(cr, *notes.frameThreshold, left, y);
  }
  if (notes.overlap) {
    y += kNoteLine;
    ShowText(cr, left, y, "Серые клетки по краям листов схемы повторяют два ряда соседнего листа.");
  }
}

}  // namespace kanvik::pdf
