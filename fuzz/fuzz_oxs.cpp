// Fuzz entry point for the OXS reader: any bytes, read as a chart. A refusal as not valid or as
// too large is a normal outcome; anything else that escapes, a chart that breaks its invariants,
// one that does not read back the same once written, and more memory held than the file and
// the largest chart need are findings.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "formats/oxs.h"
#include "fuzz/allocation_meter.h"
#include "fuzz/fuzz_checks.h"
#include "raster/error.h"
#include "raster/over_limit.h"
#include "raster/picture.h"

namespace kanvik::fuzz {
namespace {

// The most the reader may hold: expat's copy of the file and its buffers (a few times the
// file), and the stitches of the largest chart (4 a cell of 500 x 500, 12 bytes each, twice
// while the list grows).
constexpr std::size_t kFileCopies = 4;
constexpr std::size_t kStitchBytes = kOxsMaxStitchesPerCell * kMaxPictureSide * kMaxPictureSide * 12 * 2;
constexpr std::size_t kSmallAllowance = std::size_t{1} << 20;

std::size_t OxsBudget(std::size_t fileSize) { return kFileCopies * fileSize + kStitchBytes + kSmallAllowance; }

void RequireWellFormed(const OxsChart& chart) {
  Require(chart.width >= 1 && chart.width <= kMaxPictureSide && chart.height >= 1 && chart.height <= kMaxPictureSide,
          "chart sides within 1 to 500");
  Require(chart.palette.size() < kOxsMaxPaletteItems, "palette within its limit");
  Require(chart.stitches.size() <= kOxsMaxStitchesPerCell * static_cast<std::size_t>(chart.width) *
                                       static_cast<std::size_t>(chart.height),
          "stitches within their limit");
  for (const OxsStitch& stitch : chart.stitches) {
    Require(stitch.x >= 0 && stitch.x < chart.width && stitch.y >= 0 && stitch.y < chart.height, "stitch in the chart");
    Require(stitch.palindex >= 1 && static_cast<std::size_t>(stitch.palindex) <= chart.palette.size(),
            "stitch of a thread of the palette");
  }
  Require(chart.stitchesPerInchX > 0 && chart.stitchesPerInchY > 0, "a cloth count above 0");
}

bool SameThreads(const OxsChart& a, const OxsChart& b) {
  if (a.palette.size() != b.palette.size()) return false;
  for (std::size_t i = 0; i < a.palette.size(); ++i) {
    const OxsThread& s = a.palette[i];
    const OxsThread& t = b.palette[i];
    if (s.brand != t.brand || s.number != t.number || s.name != t.name || s.colour != t.colour ||
        s.strands != t.strands || s.symbol != t.symbol || s.symbolFont != t.symbolFont)
      return false;
  }
  return true;
}

bool SameStitches(const OxsChart& a, const OxsChart& b) {
  if (a.stitches.size() != b.stitches.size()) return false;
  for (std::size_t i = 0; i < a.stitches.size(); ++i) {
    const OxsStitch& s = a.stitches[i];
    const OxsStitch& t = b.stitches[i];
    if (s.x != t.x || s.y != t.y || s.palindex != t.palindex) return false;
  }
  return true;
}

// What was read, written and read again, is the same chart, with nothing dropped.
void RequireRoundTrip(const OxsChart& chart) {
  const OxsRead again = ReadOxs(OxsBytes(chart));
  const OxsChart& back = again.chart;
  Require(again.dropped.empty(), "nothing dropped from a chart written by us");
  Require(back.width == chart.width && back.height == chart.height && back.cloth == chart.cloth,
          "size and cloth read back");
  Require(back.title == chart.title && back.author == chart.author && back.copyright == chart.copyright,
          "title, author and copyright read back");
  Require(back.stitchesPerInchX == chart.stitchesPerInchX && back.stitchesPerInchY == chart.stitchesPerInchY,
          "cloth counts read back");
  Require(SameThreads(chart, back), "threads read back");
  Require(SameStitches(chart, back), "stitches read back");
}

void RequireRefusal(const Error& error) {
  const std::string_view message = error.what();
  if (dynamic_cast<const OverLimitError*>(&error) != nullptr) {
    Require(message == kPictureTooLargeMessage, "the over-limit refusal has its own text");
    return;
  }
  Require(message == kOxsInvalidMessage, "a refusal as not valid");
}

std::optional<OxsRead> ReadMetered(std::span<const std::uint8_t> input) {
  AllocationMeter::Measures();  // the one-time probe allocates, so it runs before metering
  const AllocationMeter meter;
  std::optional<OxsRead> read;
  try {
    read = ReadOxs(input);
  } catch (const Error& error) {
    RequireRefusal(error);
  }
  meter.RequirePeakWithin(OxsBudget(input.size()), "the OXS reader");
  return read;
}

void ReadOne(std::span<const std::uint8_t> input) {
  const std::optional<OxsRead> read = ReadMetered(input);
  if (!read) return;
  RequireWellFormed(read->chart);
  RequireRoundTrip(read->chart);
}

}  // namespace
}  // namespace kanvik::fuzz

// libFuzzer calls this once before the first input; the replay main does not.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kanvik::fuzz::Require(kanvik::fuzz::AllocationMeter::Measures(), "the allocation meter sees allocations");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kanvik::fuzz::ReadOne({data, size});
  return 0;
}
