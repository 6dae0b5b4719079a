#include "cli/job.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/legend.h"
#include "chart/look.h"
#include "chart/pattern_pdf.h"
#include "chart/preview.h"
#include "formats/file_save.h"
#include "formats/picture_file.h"
#include "formats/scheme_files.h"
#include "photo/photo_reduction.h"
#include "scheme/engine.h"

namespace kanvik::cli {
namespace {

std::string Absolute(const std::string& name) { return std::filesystem::absolute(name).string(); }

std::string Counted(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

/// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

bool Sized(const Options& options) { return options.width != 0 || options.height != 0; }

/// A BMP is read up to the photo limits only when it is to be sized or reduced. A JPEG may
/// decode scaled down, but to no fewer than two pixels a stitch, so that each stitch still
/// averages several of them; without a size it keeps enough for 500 x 500 stitches.
ReadOptions ReadOptionsFor(const Options& options) {
  constexpr int kPixelsPerStitch = 2;
  ReadOptions read;
  read.photoLimits = Sized(options) || options.colours != 0;
  read.minWidth = kPixelsPerStitch * (Sized(options) ? options.width : kMaxStitchSide);
  read.minHeight = kPixelsPerStitch * (Sized(options) ? options.height : kMaxStitchSide);
  return read;
}

/// The picture as the scheme is made from it, and how it came to be so, for the summary line.
struct Intake {
  Picture picture;
  std::string sizing;    // "40 x 30 pixels", "resized to ...", "fitted into ..."
  long cleanedStitches;  // changed by the clean-up of small areas
};

/// The size the picture is given: the one asked for, or a fit into 500 x 500 for a larger
/// picture; none when it keeps one stitch a pixel.
std::optional<StitchSize> StitchSizeFor(const Picture& picture, const Options& options) {
  if (picture.Empty()) return std::nullopt;
  const StitchSize size = FitStitchSize(picture.width, picture.height, options.width, options.height);
  if (size.width == picture.width && size.height == picture.height) return std::nullopt;
  return size;
}

Intake TakeIn(const Options& options) {
  Intake intake{LoadPictureFile(Absolute(options.picture), ReadOptionsFor(options)), {}, 0};
  intake.sizing = SizeText(intake.picture.width, intake.picture.height) + " pixels";
  if (const auto size = StitchSizeFor(intake.picture, options)) {
    intake.picture = ResizeToStitches(intake.picture, *size);
    intake.sizing = (Sized(options) ? "resized to " : "fitted into 500 x 500 as ") +
                    SizeText(size->width, size->height) + " stitches";
  }
  if (options.colours != 0 && !intake.picture.Empty()) {
    const ReductionSettings settings{options.colours, options.minArea, options.dither};
    Reduction reduction = ReduceToThreads(intake.picture, settings);
    intake.picture = std::move(reduction.picture);
    intake.cleanedStitches = reduction.cleanedStitches;
  }
  return intake;
}

PdfSettings PdfSettingsOf(const Options& options) {
  PdfSettings settings;
  settings.title = std::filesystem::path(options.picture).filename().string();
  settings.paper = options.letterPaper ? Paper::Letter : Paper::A4;
  settings.colour = options.pdfColour;
  settings.use = options.use;
  settings.clothMargin = options.clothMargin;
  return settings;
}

void SaveText(const std::string& fileName, const std::string& text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  SaveFileReplacing(fileName, bytes);
}

/// Writes every output in the order of the usage, each replacing its file only once complete;
/// returns the names written.
std::vector<std::string> WriteOutputs(const Engine& engine, const Options& options) {
  std::vector<std::string> written;
  SaveScheme(engine, Absolute(options.scheme));
  written.push_back(options.scheme);
  SaveTable(engine, Absolute(options.table));
  written.push_back(options.table);
  if (!options.legend.empty()) {
    SaveText(Absolute(options.legend), LegendCsv(engine, options.use));
    written.push_back(options.legend);
  }
  if (!options.preview.empty()) {
    SaveFileReplacing(Absolute(options.preview), PreviewPng(engine));
    written.push_back(options.preview);
  }
  if (!options.look.empty()) {
    SaveFileReplacing(Absolute(options.look), LookPng(engine, options.lookScale));
    written.push_back(options.look);
  }
  if (!options.pdf.empty()) {
    SaveFileReplacing(Absolute(options.pdf), PatternPdf(engine, PdfSettingsOf(options)));
    written.push_back(options.pdf);
  }
  return written;
}

}  // namespace

std::string RunJob(const Options& options) {
  Engine engine;
  Intake intake = TakeIn(options);
  const OpenSummary summary = engine.Open(std::move(intake.picture));
  for (const auto& [a, b] : options.swaps) engine.SwapSymbols(a, b);
  const int framed = options.outline ? engine.OutlinePass(*options.outline) : 0;
  const std::vector<std::string> written = WriteOutputs(engine, options);

  std::string line = intake.sizing + ", " + Counted(summary.colours, "colour", "colours");
  if (options.minArea > 1) {
    line += ", " + Counted(intake.cleanedStitches, "stitch", "stitches") + " changed by --min-area " +
            std::to_string(options.minArea);
  }
  return line + ", " + Counted(framed, "area", "areas") + " framed; wrote " + Listed(written);
}

}  // namespace kanvik::cli
