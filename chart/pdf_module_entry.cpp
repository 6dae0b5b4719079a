// The PDF writer module: PatternPdf and all it draws with, behind one exported function.
#include <new>

#include "chart/pdf_module.h"
#include "raster/error.h"

extern "C" __attribute__((visibility("default"))) kanvik::PdfModuleResult KanvikPatternPdf(
    const kanvik::Pattern& pattern, const kanvik::PdfSettings& settings, std::vector<std::uint8_t>& pdf,
    std::string& failure) noexcept {
  try {
    pdf = kanvik::PatternPdf(pattern, settings);
    return kanvik::PdfModuleResult::Written;
  } catch (const std::bad_alloc&) {
    return kanvik::PdfModuleResult::OutOfMemory;
  } catch (const std::exception& error) {
    failure = error.what();
    return kanvik::PdfModuleResult::Failed;
  }
}
