/*
 * Renders a pattern to PDF bytes held in memory. The cover's content and the page layout are
 * worked out first, since both the cover and the chart pages draw from them. Cairo then writes
 * through a callback into a vector, and once its surface is finished that vector goes through
 * WithWholeSymbolFont, which gives the result returned.
 */
#include "chart/pattern_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <memory>

#include "chart/chart_pages.h"
#include "chart/cover.h"
#include "chart/pdf_draw.h"
#include "chart/symbol_font.h"
#include "chart/symbol_font_cmap.h"
#include "raster/error.h"
#include "threads/entry_threads.h"

namespace kanvik {
namespace {

using pdf::Mm;
using pdf::PageSize;

// Sizes are in points: Letter is 8.5 x 11 inches, so 612 x 792, and A4 comes to about 595.28 x
// 841.89.
PageSize PaperSize(Paper paper) { return paper == Paper::Letter ? PageSize{612, 792} : PageSize{Mm(210), Mm(297)}; }

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Cairo calls this with each piece of output; `closure` is the byte vector, which has to outlive
// the surface.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

void ThrowOnFailure(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw Error(std::string("Не удалось построить PDF: ") + cairo_status_to_string(status));
}

// The content keeps pointers to the pattern and settings, so both must outlive it. An empty
// pattern leaves the columns and rows at their defaults.
pdf::CoverContent CoverContentOf(const Pattern& pattern, const PdfSettings& settings) {
  pdf::CoverContent content;
  content.pattern = &pattern;
  content.settings = &settings;
  content.threads = EntryThreads(pattern, settings.use);
  content.threadColours = ThreadColours(pattern);
  if (!pattern.Empty()) {
    content.columns = pattern.Columns();
    content.rows = pattern.Rows();
  }
  return content;
}

}  // namespace

std::vector<std::uint8_t> PatternPdf(const Pattern& pattern, const PdfSettings& settings) {
  const pdf::CoverContent content = CoverContentOf(pattern, settings);
  const PageSize size = PaperSize(settings.paper);
  const pdf::ChartLayout layout = pdf::LayOutChart(content.columns, content.rows, size);

  // Declared before the surface so that it is destroyed after it: destroying an unfinished
  // surface, as when an exception unwinds, can still write here.
  std::vector<std::uint8_t> bytes;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, size.width, size.height));
  // Cairo reports a failed creation through the surface's status, not by a null pointer.
  ThrowOnFailure(cairo_surface_status(surface.get()));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, pdf::ValidUtf8(settings.title).c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Kanvik");
  if (!settings.author.empty())
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR, pdf::ValidUtf8(settings.author).c_str());
  {
    // The inner block releases the context and the font before the surface is finished.
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    const SymbolFont font;

    pdf::DrawCover(cr, content, layout, font, size);
    cairo_show_page(cr);

    const pdf::RepeatedSymbols repeated(layout.cell);
    const std::array<int, kPaletteSize> printed = pattern.PrintedSymbols();
    // This holds addresses of locals, all alive until the block ends. Null colours leave the cells
    // unfilled.
    const pdf::ChartSource source{&pattern.model,
                                  &printed,
                                  &pattern.frames,
                                  &font,
                                  &repeated,
                                  settings.colour ? &content.threadColours : nullptr,
                                  pdf::PageLabel(settings)};
    // The chart's pages may be turned; the size is set before anything is drawn on them.
    cairo_pdf_surface_set_size(surface.get(), layout.page.width, layout.page.height);
    for (std::size_t i = 0; i < layout.pages.size(); ++i) {
      pdf::DrawChartPage(cr, source, layout, i);
      cairo_show_page(cr);
    }
    // A cairo context keeps its first error and ignores later drawing, so one check covers every
    // page.
    ThrowOnFailure(cairo_status(cr));
  }
  // Finishing writes the rest of the document; until then `bytes` is not a complete PDF.
  cairo_surface_finish(surface.get());
  ThrowOnFailure(cairo_surface_status(surface.get()));
  return WithWholeSymbolFont(bytes);
}

}  // namespace kanvik
