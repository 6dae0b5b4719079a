#include "chart/pattern_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "chart/chart_pages.h"
#include "chart/pdf_draw.h"
#include "chart/symbol_font.h"
#include "glyphs/glyph_data.h"
#include "raster/error.h"
#include "threads/colour_science.h"
#include "threads/entry_threads.h"

namespace kanvik {
namespace {

using pdf::Align;
using pdf::Mm;
using pdf::PageSize;
using pdf::SelectTextFont;
using pdf::SetColour;
using pdf::ShowFitted;
using pdf::ShowText;

// The luminance a chart fill is lifted to: black on it keeps a contrast of 11 to 1.
constexpr double kFillLuminance = 0.5;
// Matches further than this from the picture's colour are flagged on the cover.
constexpr double kPoorMatch = 5.0;

PageSize PaperSize(Paper paper) { return paper == Paper::Letter ? PageSize{612, 792} : PageSize{Mm(210), Mm(297)}; }

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

void ThrowOnFailure(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw Error(std::string("Не удалось построить PDF: ") + cairo_status_to_string(status));
}

// The pattern and its threads, as the cover and the chart read them.
struct PdfPattern {
  const Pattern* pattern;
  const PdfSettings* settings;
  std::vector<EntryThread> threads;
  std::array<Colour, kPaletteSize> threadColours{};  // each entry's colour as stitched
  int columns;
  int rows;
};

PdfPattern CollectPattern(const Pattern& pattern, const PdfSettings& settings) {
  PdfPattern collected{&pattern, &settings, EntryThreads(pattern, settings.use), {}, 0, 0};
  if (!pattern.Empty()) {
    collected.columns = pattern.Columns();
    collected.rows = pattern.Rows();
  }
  collected.threadColours = ThreadColours(pattern, collected.threads);
  return collected;
}

// The cover's parts, top to bottom, within the margins.
const double kCoverMargin = Mm(15);
const double kFigureHeight = Mm(70);  // at most; less when the legend needs the room
const double kLeastFigureHeight = Mm(30);
const double kFigureGap = Mm(8);
const double kFigureCaption = Mm(2.5);
const double kFigureBelow = Mm(9);
const double kLegendRow = Mm(4.8);
const double kLegendNotes = Mm(15);

double CoverHeader(cairo_t* cr, const PdfPattern& p, PageSize size) {
  const ThreadUseSettings& use = p.settings->use;
  double y = kCoverMargin + Mm(7);
  cairo_set_source_rgb(cr, 0, 0, 0);
  SelectTextFont(cr, 18, true);
  ShowFitted(cr, kCoverMargin, y,
             p.settings->title.empty() ? "Схема для вышивки крестом" : pdf::ValidUtf8(p.settings->title), 18,
             size.width - 2 * kCoverMargin);
  const auto centimetres = [&](int stitches) { return pdf::Decimal(2.54 * stitches / use.fabricCount); };
  long stitches = 0;
  int skeins = 0;
  for (const EntryThread& used : p.threads) {
    stitches += used.stitches;
    skeins += used.skeins;
  }
  const auto stitched = std::count_if(p.threads.begin(), p.threads.end(), [](const EntryThread& used) { return !used.cloth; });
  // Over the stitches: the mean colour error, and how many stand alone among their neighbours.
  double errorSum = 0;
  long lone = 0;
  for (const EntryThread& used : p.threads) {
    if (used.thread) errorSum += used.thread->deltaE * static_cast<double>(used.stitches);
    lone += used.loneStitches;
  }
  const double perStitch = stitches > 0 ? 1.0 / static_cast<double>(stitches) : 0.0;
  const std::string lines[] = {
      "Размер: " + std::to_string(p.columns) + " \u00D7 " + std::to_string(p.rows) +
          " крестиков, цветов: " + std::to_string(stitched),
      "Готовая работа: " + centimetres(p.columns) + " \u00D7 " + centimetres(p.rows) + " см на канве " +
          std::to_string(use.fabricCount) + " клеток на дюйм",
      "Нитки " + p.pattern->brand + " в " + std::to_string(use.strands) + " сложения, запас " + std::to_string(use.wastePercent) +
          " %: всего крестиков " + std::to_string(stitches) + ", мотков " + std::to_string(skeins),
      "Средняя ΔE: " + pdf::Decimal(errorSum * perStitch, 2) + ", одиночных крестиков: " +
          pdf::Decimal(100.0 * static_cast<double>(lone) * perStitch) + " %",
  };
  SelectTextFont(cr, 10);
  y += Mm(3);
  for (const std::string& line : lines) {
    y += Mm(5.5);
    ShowText(cr, kCoverMargin, y, line);
  }
  return y + Mm(6);
}

struct Corner {
  double x;
  double y;
};

// The picture as it will look stitched, one pixel per stitch in its thread's colour, shown
// unsmoothed so that every stitch is a sharp square at any zoom. As an image it is a small part
// of the size (and time) of a rectangle per run of cells, which a busy picture makes by the
// hundred thousand.
std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> StitchedLook(const PdfPattern& p) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.columns, p.rows), &cairo_surface_destroy);
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  if (data == nullptr) throw Error("Out of memory");
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(image.get()));
  const std::uint8_t* cell = p.pattern->model.grid.Data();
  for (int y = 0; y < p.rows; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < p.columns; ++x, ++cell) {
      const Colour colour = p.threadColours[*cell & kColourIndexMask];
      row[x] = (std::uint32_t{RedOf(colour)} << 16) | (std::uint32_t{GreenOf(colour)} << 8) | BlueOf(colour);
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

void DrawPreview(cairo_t* cr, const PdfPattern& p, const Corner& box, double cell) {
  const auto image = StitchedLook(p);
  cairo_save(cr);
  cairo_translate(cr, box.x, box.y);
  cairo_scale(cr, cell, cell);
  cairo_set_source_surface(cr, image.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, p.columns, p.rows);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_rectangle(cr, box.x, box.y, cell * p.columns, cell * p.rows);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

// The chart's pages over the pattern's outline, each with its sheet number.
void DrawPageMap(cairo_t* cr, const pdf::ChartLayout& layout, const Corner& box, double cell) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.6);
  SelectTextFont(cr, std::clamp(cell * std::min(layout.pageColumns, layout.pageRows) / 3, 4.0, 12.0));
  for (std::size_t i = 0; i < layout.pages.size(); ++i) {
    const pdf::ChartPage& page = layout.pages[i];
    const double x = box.x + cell * page.column;
    const double y = box.y + cell * page.row;
    cairo_rectangle(cr, x, y, cell * page.columns, cell * page.rows);
    cairo_stroke(cr);
    ShowText(cr, x + cell * page.columns / 2, y + cell * page.rows / 2 + Mm(1), std::to_string(i + 1), Align::Centre);
  }
}

double LegendHeight(const PdfPattern& p) { return kLegendRow * static_cast<double>(p.threads.size() + 1) + kLegendNotes; }

// The preview, and the page map beside it, as high as the legend below leaves room for: 32
// entries still fit one A4 or Letter page.
double CoverFigures(cairo_t* cr, const PdfPattern& p, const pdf::ChartLayout& layout, PageSize size, double top) {
  if (p.columns <= 0 || p.rows <= 0) return top;
  const bool withMap = layout.pages.size() > 1;
  const double width = size.width - 2 * kCoverMargin;
  const double boxWidth = withMap ? (width - kFigureGap) / 2 : width;
  const double room = size.height - kCoverMargin - top - kFigureCaption - kFigureBelow - LegendHeight(p);
  const double height = std::clamp(room, kLeastFigureHeight, kFigureHeight);
  const double cell = std::min(boxWidth / p.columns, height / p.rows);
  SelectTextFont(cr, 9, true);
  cairo_set_source_rgb(cr, 0, 0, 0);
  ShowText(cr, kCoverMargin, top, "Вид вышивки");
  const Corner preview{kCoverMargin, top + kFigureCaption};
  DrawPreview(cr, p, preview, cell);
  if (withMap) {
    const Corner map{kCoverMargin + boxWidth + kFigureGap, preview.y};
    SelectTextFont(cr, 9, true);
    ShowText(cr, map.x, top, "Листы схемы");
    DrawPageMap(cr, layout, map, cell);
  }
  return preview.y + cell * p.rows + kFigureBelow;
}

struct LegendColumn {
  const char* heading;
  double x;  // from the left margin
  Align align;
};
const LegendColumn kLegendColumns[] = {
    {"Символ", Mm(0), Align::Left},    {"Цвет", Mm(14), Align::Left},        {"", Mm(27), Align::Left},
    {"Название", Mm(41), Align::Left}, {"Крестиков", Mm(121), Align::Right}, {"Метров", Mm(140), Align::Right},
    {"Мотков", Mm(155), Align::Right}, {"ΔE", Mm(168), Align::Right},
};

void DrawLegendHeading(cairo_t* cr, const std::string& brand, double y) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  SelectTextFont(cr, 8, true);
  for (const LegendColumn& column : kLegendColumns)
    ShowText(cr, kCoverMargin + column.x, y, &column == &kLegendColumns[2] ? brand : column.heading, column.align);
  cairo_move_to(cr, kCoverMargin, y + Mm(1.3));
  cairo_line_to(cr, kCoverMargin + Mm(180), y + Mm(1.3));
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

// The width the name takes, leaving the stitch count's column clear.
const double kNameRoom = Mm(63);

// A symbol drawn from its pixels as shapes, so that the text layer keeps one symbol a row.
void DrawSymbolShape(cairo_t* cr, int symbol, double x, double top, double side) {
  const GlyphRows& glyph = kSymbolRows.at(static_cast<std::size_t>(symbol));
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

// The name of a thread that another entry has too, then the other entry's symbol.
void ShowNameAndTwin(cairo_t* cr, const std::string& name, int twinSymbol, double baseline, double top) {
  const double cell = pdf::ChartCellSide();
  const double x = kCoverMargin + kLegendColumns[3].x;
  const double end = x + kNameRoom;
  const std::string note = "та же нитка, что у символа";
  const double noteX = end - cell - Mm(1) - pdf::TextWidth(cr, note);
  ShowFitted(cr, x, baseline, name, 8, noteX - x - Mm(2));
  SelectTextFont(cr, 8);
  ShowText(cr, noteX, baseline, note);
  DrawSymbolShape(cr, twinSymbol, end - cell, top, cell);
}

// Another entry stitched in the same thread, if any.
const EntryThread* TwinOf(const std::vector<EntryThread>& threads, const EntryThread& used) {
  if (!used.thread) return nullptr;
  for (const EntryThread& other : threads)
    if (&other != &used && other.thread && other.thread->number == used.thread->number) return &other;
  return nullptr;
}

void DrawLegendRow(cairo_t* cr, const EntryThread& used, const EntryThread* twin, Colour cloth,
                   const SymbolFont& font, double baseline) {
  const double cell = pdf::ChartCellSide();
  const double top = baseline - Mm(2.6);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, kCoverMargin + Mm(3), top, cell, cell);
  cairo_set_line_width(cr, 0.3);
  cairo_stroke(cr);
  // The same size as on the chart, so the symbol font stays one font with each glyph once.
  font.Select(cr, cell);
  const int symbol = used.symbol;
  SymbolFont::ShowRow(cr, {&symbol, 1}, kCoverMargin + Mm(3), top, cell);

  if (used.cloth || used.thread) {
    cairo_rectangle(cr, kCoverMargin + kLegendColumns[1].x, top, Mm(9), cell);
    SetColour(cr, used.cloth ? cloth : used.thread->colour);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
  }
  SelectTextFont(cr, 8);
  if (used.cloth) {
    ShowText(cr, kCoverMargin + kLegendColumns[2].x, baseline, "Ткань (не вышивается)");
    return;
  }
  const double deltaE = used.thread ? used.thread->deltaE : 0.0;
  const bool poor = deltaE > kPoorMatch;
  const std::string cells[] = {used.thread ? used.thread->number : "—", used.thread ? used.thread->name : "",
                               std::to_string(used.stitches),          pdf::Decimal(used.metres),
                               std::to_string(used.skeins),            pdf::Decimal(deltaE) + (poor ? " !" : "")};
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    const LegendColumn& column = kLegendColumns[i + 2];
    if (poor && i + 1 == std::size(cells)) SelectTextFont(cr, 8, true);
    if (i == 1 && twin != nullptr)
      ShowNameAndTwin(cr, cells[i], twin->symbol, baseline, top);
    else
      ShowText(cr, kCoverMargin + column.x, baseline, cells[i], column.align);
  }
}

void DrawLegend(cairo_t* cr, const PdfPattern& p, const SymbolFont& font, double top) {
  double y = top;
  DrawLegendHeading(cr, p.pattern->brand, y);
  bool anyPoor = false;
  for (const EntryThread& used : p.threads) {
    y += kLegendRow;
    DrawLegendRow(cr, used, TwinOf(p.threads, used), p.pattern->ClothColour(), font, y);
    anyPoor = anyPoor || (used.thread && used.thread->deltaE > kPoorMatch);
  }
  SelectTextFont(cr, 7.5);
  y += Mm(7);
  ShowText(cr, kCoverMargin, y, "ΔE — отличие цвета нитки от цвета картинки (CIEDE2000).");
  if (anyPoor) {
    SelectTextFont(cr, 7.5, true);
    ShowText(cr, kCoverMargin, y + Mm(4),
             "! — ΔE больше 5: нитка заметно отличается от цвета картинки, подберите её по образцу.");
  }
}

}  // namespace

Colour ChartFill(Colour thread) {
  const std::array<double, 3> linear = {LinearFromSrgb8(RedOf(thread)), LinearFromSrgb8(GreenOf(thread)),
                                        LinearFromSrgb8(BlueOf(thread))};
  const double luminance = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  if (luminance >= kFillLuminance) return thread;
  // Mixing with white moves the luminance from Y to Y + t (1 - Y).
  const double t = (kFillLuminance - luminance) / (1 - luminance);
  const auto lift = [t](double channel) { return Srgb8FromLinear(channel + t * (1 - channel)); };
  return MakeColour(lift(linear[0]), lift(linear[1]), lift(linear[2]));
}

std::vector<std::uint8_t> PatternPdf(const Pattern& source, const PdfSettings& settings) {
  const PdfPattern pattern = CollectPattern(source, settings);
  const PageSize size = PaperSize(settings.paper);
  const pdf::ChartLayout layout = pdf::LayOutChart(pattern.columns, pattern.rows, size);

  std::vector<std::uint8_t> bytes;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, size.width, size.height));
  ThrowOnFailure(cairo_surface_status(surface.get()));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, pdf::ValidUtf8(settings.title).c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Kanvik");
  {
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    const SymbolFont font;

    const double figures = CoverHeader(cr, pattern, size);
    const double legend = CoverFigures(cr, pattern, layout, size, figures);
    DrawLegend(cr, pattern, font, legend);
    cairo_show_page(cr);

    std::array<Colour, kPaletteSize> fills{};
    for (std::size_t i = 0; i < fills.size(); ++i) fills[i] = ChartFill(pattern.threadColours[i]);
    const pdf::ChartSource chart{&source.model, &source.symbols, &source.frames, &font,
                                 settings.colour ? &fills : nullptr};
    for (std::size_t i = 0; i < layout.pages.size(); ++i) {
      pdf::DrawChartPage(cr, chart, layout, i, size);
      cairo_show_page(cr);
    }
    ThrowOnFailure(cairo_status(cr));
  }
  cairo_surface_finish(surface.get());
  ThrowOnFailure(cairo_surface_status(surface.get()));
  return bytes;
}

}  // namespace kanvik
