/*
 * Ties each kind of output to its command-line option, its descriptive texts and the function that
 * produces it. The writers share one signature, taking an OutputSource and returning the file's
 * bytes, so a caller can walk Outputs() or pick a row with OutputOf and run it without knowing the
 * format. Scheme and table come from their own members of the source, the rest from its pattern.
 */
#include "chart/outputs.h"

#include <algorithm>
#include <array>

#include "chart/legend.h"
#include "chart/pdf_module.h"
#include "chart/preview.h"
#include "formats/oxs.h"
#include "formats/oxs_pattern.h"
#include "formats/scheme_files.h"

namespace kanvik {
namespace {

std::vector<std::uint8_t> WriteScheme(const OutputSource& source) { return SchemeFile(source.scheme); }

std::vector<std::uint8_t> WriteTable(const OutputSource& source) { return TableFile(source.table); }

std::vector<std::uint8_t> WriteLegend(const OutputSource& source) {
  // Kept in a named string because both iterators below must come from the same object.
  const std::string text = LegendCsv(source.pattern, source.settings.use);
  return {text.begin(), text.end()};
}

std::vector<std::uint8_t> WritePreview(const OutputSource& source) { return PreviewPng(source.pattern); }

std::vector<std::uint8_t> WriteLook(const OutputSource& source) {
  // LookPng throws for a scale outside 2 to 32 and returns no bytes for a pattern without cells;
  // both reach the caller.
  return LookPng(source.pattern, source.settings.lookScale);
}

std::vector<std::uint8_t> WritePdf(const OutputSource& source) {
  // A PdfSettings field not assigned here keeps its default, so a new setting must be copied here
  // to reach the PDF.
  PdfSettings settings;
  settings.title = source.pattern.title;
  settings.author = source.pattern.author;
  settings.copyright = source.pattern.copyright;
  settings.paper = source.settings.paper;
  settings.colour = source.settings.pdfColour;
  settings.use = source.settings.use;
  settings.clothMargin = source.settings.clothMargin;
  return PatternPdfOnDemand(source.pattern, settings);
}

std::vector<std::uint8_t> WriteOxs(const OutputSource& source) {
  return OxsBytes(OxsChartOf(source.pattern, source.settings.use.fabricCount, source.settings.use.strands));
}

constexpr std::array kOutputs{
    Output{OutputKind::Scheme, "--scheme", "scheme file (BMP; default: PICTURE with .scheme.bmp for its extension)",
           "BMP", "bmp", false, WriteScheme},
    Output{OutputKind::Table, "--table", "table file (BMP; default: PICTURE with .table.bmp for its extension)", "BMP",
           "bmp", false, WriteTable},
    Output{OutputKind::Legend, "--legend", "thread list (CSV): thread, stitches and skeins of every colour", "CSV",
           "csv", true, WriteLegend},
    Output{OutputKind::Preview, "--preview", "PNG of one pixel per stitch in its thread colour", "PNG", "png", false,
           WritePreview},
    Output{OutputKind::Look, "--look", "PNG of the finished piece, each stitch a cross in its thread colour", "PNG",
           "png", true, WriteLook},
    Output{OutputKind::Pdf, "--pdf", "printable pattern (PDF): cover with the legend, then the chart", "PDF", "pdf",
           true, WritePdf},
    Output{OutputKind::Oxs, "--oxs", "pattern for other cross-stitch programs (OXS): threads, symbols and stitches",
           "OXS", "oxs", true, WriteOxs},
};

}  // namespace

// The span stays valid for the whole program, as kOutputs has static storage.
std::span<const Output> Outputs() { return kOutputs; }

const Output& OutputOf(OutputKind kind) {
  // The search result is dereferenced directly, so every OutputKind passed in needs a row in
  // kOutputs.
  return *std::find_if(kOutputs.begin(), kOutputs.end(), [kind](const Output& output) { return output.kind == kind; });
}

}  // namespace kanvik
