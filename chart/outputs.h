#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/look.h"
#include "chart/pattern_pdf.h"
#include "raster/colour_image.h"
#include "raster/mono_image.h"
#include "scheme/pattern.h"
#include "threads/thread_use.h"

namespace kanvik {

/// What the outputs are made with besides the pattern.
struct OutputSettings {
  ThreadUseSettings use;  // fabric count, strands and waste
  Paper paper = Paper::A4;
  bool pdfColour = false;  // chart cells filled with their thread colours
  double clothMargin = kDefaultClothMargin;  // cm of cloth to cut beyond the design on each side
  int lookScale = kDefaultLookScale;         // pixels a stitch of the stitched look
};

/// Everything an output is written from: the pattern, and the two drawings the window shows
/// (the scheme as drawn, outlines included, and the colour/symbol table).
struct OutputSource {
  const Pattern& pattern;
  const MonoImage& scheme;
  const ColourImage& table;
  const OutputSettings& settings;
};

/// Which output a description is.
enum class OutputKind { Scheme, Table, Legend, Preview, Look, Pdf, Oxs };

/// One output, described once for both programs: the tool's option and usage line, the file
/// type a save dialog offers, and the function that writes its bytes.
struct Output {
  OutputKind kind;
  std::string_view option;       ///< "--pdf"
  std::string_view usage;        ///< the usage line after "  --option FILE"
  std::string_view fileType;     ///< "PDF", as a save dialog names the type
  std::string_view suffix;       ///< "pdf", added to a name given without one
  bool inSchemeMenu;             ///< offered by the window's scheme menu
  std::vector<std::uint8_t> (*write)(const OutputSource& source);
};

/// Every output, in the order the tool writes them and its usage lists them.
std::span<const Output> Outputs();
/// The description of one output.
const Output& OutputOf(OutputKind kind);

}  // namespace kanvik
