#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/pattern_pdf.h"
#include "scheme/pattern.h"

namespace kanvik {

/// How the PDF writer module answers: the pattern written, a failure whose message is the
/// user's, or no memory for it.
enum class PdfModuleResult : int { Written = 0, Failed = 1, OutOfMemory = 2 };

/// The module's one entry point, looked up by this name: PatternPdf, with any exception turned
/// into a result and a message so that none crosses the module's edge.
inline constexpr const char* kPdfModuleEntry = "KanvikPatternPdf";
using PdfModuleEntry = PdfModuleResult (*)(const Pattern& pattern, const PdfSettings& settings,
                                           std::vector<std::uint8_t>& pdf, std::string& failure) noexcept;

/// PatternPdf through the PDF writer module (kanvik-pdf.so), loaded on the first PDF asked for
/// from the folders of the program's run path. cairo, FreeType and qpdf bring some thirty
/// libraries that take 10 ms to map and relocate; loaded with the module, they cost only the
/// runs that print. Throws the writer's errors, and Error "Cannot load the PDF writer: ..." when
/// the module is missing or broken.
std::vector<std::uint8_t> PatternPdfOnDemand(const Pattern& pattern, const PdfSettings& settings);

/// Loads the PDF writer module now, ahead of the PDF that will need it (from another thread,
/// while other work goes on). A failure is left for PatternPdfOnDemand to report.
void LoadPdfWriterAhead() noexcept;

}  // namespace kanvik
