#include "cli/job.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "formats/picture_file.h"
#include "formats/scheme_files.h"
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

/// A BMP is read up to the photo limits only when it is to be sized or reduced. A JPEG may
/// decode scaled down, but to no fewer than two pixels a stitch, so that each stitch still
/// averages several of them; without a size it keeps enough for 500 x 500 stitches.
ReadOptions ReadOptionsFor(const Options& options) {
  constexpr int kPixelsPerStitch = 2;
  ReadOptions read;
  read.photoLimits = options.width != 0 || options.height != 0 || options.colours != 0;
  const bool sized = options.width != 0 || options.height != 0;
  read.minWidth = kPixelsPerStitch * (sized ? options.width : kMaxPictureSide);
  read.minHeight = kPixelsPerStitch * (sized ? options.height : kMaxPictureSide);
  return read;
}

}  // namespace

std::string RunJob(const Options& options) {
  Engine engine;
  const OpenSummary summary = engine.Open(LoadPictureFile(Absolute(options.picture), ReadOptionsFor(options)));
  for (const auto& [a, b] : options.swaps) engine.SwapSymbols(a, b);
  const int framed = options.outline ? engine.OutlinePass(*options.outline) : 0;

  std::vector<std::string> written;
  SaveScheme(engine, Absolute(options.scheme));
  written.push_back(options.scheme);
  SaveTable(engine, Absolute(options.table));
  written.push_back(options.table);

  return std::to_string(summary.width) + " x " + std::to_string(summary.height) + " pixels, " +
         Counted(summary.colours, "colour", "colours") + ", " + Counted(framed, "area", "areas") + " framed; wrote " +
         Listed(written);
}

}  // namespace kanvik::cli
