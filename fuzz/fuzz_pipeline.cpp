// Fuzz entry point for the whole job of the program on one file: read it, build the model and
// the scheme, swap two pairs of symbols, run one outline pass and write both files to memory.
// The threshold and the swaps come from the input's last six bytes, which stay part of the file
// as well, so that real pictures are inputs as they stand. No allocation may be larger than the
// largest the job needs (PipelineLargestBlock).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "formats/bmp_reader.h"
#include "formats/picture_file.h"
#include "formats/scheme_files.h"
#include "fuzz/allocation_meter.h"
#include "fuzz/fuzz_checks.h"
#include "raster/error.h"
#include "scheme/engine.h"

namespace kanvik::fuzz {
namespace {

struct Actions {
  int threshold = 0;
  std::array<std::pair<int, int>, 2> swaps{};
};

constexpr std::size_t kActionBytes = 6;

// Entries are taken modulo the palette size, as the window and the command-line tool only
// ever pass valid ones; the threshold covers the tool's whole range, 0 to 32767.
Actions ActionsFrom(std::span<const std::uint8_t> input) {
  Actions actions;
  if (input.size() < kActionBytes) return actions;
  const std::span<const std::uint8_t> tail = input.last(kActionBytes);
  actions.threshold = (tail[0] | (tail[1] << 8)) & 0x7FFF;
  actions.swaps[0] = {tail[2] % kPaletteSize, tail[3] % kPaletteSize};
  actions.swaps[1] = {tail[4] % kPaletteSize, tail[5] % kPaletteSize};
  return actions;
}

std::uint32_t ReadU32(const std::vector<std::uint8_t>& file, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = value << 8 | file[offset + i];
  return value;
}

// A written file is a BMP whose header states the image's own size and whose length matches.
void RequireBmpOf(const std::vector<std::uint8_t>& file, int width, int height, std::size_t rowBytes,
                  std::size_t headerBytes) {
  if (width == 0 || height == 0) {
    Require(file.empty(), "an image without pixels gives an empty file");
    return;
  }
  Require(file.size() == headerBytes + rowBytes * static_cast<std::size_t>(height), "file length from its size");
  Require(file[0] == 'B' && file[1] == 'M', "a written file starts with BM");
  Require(ReadU32(file, 2) == file.size(), "bfSize is the file length");
  Require(ReadU32(file, 18) == static_cast<std::uint32_t>(width), "biWidth is the image width");
  Require(ReadU32(file, 22) == static_cast<std::uint32_t>(height), "biHeight is the image height");
}

// A written file small enough for the reader reads back to the image, pixel for pixel.
template <typename PixelAt>
void RequireReadsBack(const std::vector<std::uint8_t>& file, int width, int height, PixelAt pixelAt) {
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) return;
  const Picture back = DecodeBmp(file);
  Require(back.width == width && back.height == height, "a written file reads back at its size");
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Require(back.At(x, y) == pixelAt(x, y), "a written file reads back");
}

void RunPipeline(std::span<const std::uint8_t> input) {
  const PictureKind kind = KindOf(input);
  Picture picture;
  try {
    picture = DecodePictureWithin(input, kind, FuzzLimits(kind), {});
  } catch (const Error& error) {
    RequireReaderMessage(error, kind);
    return;
  }
  RequireWellFormed(picture, kind);

  Engine engine;
  try {
    engine.Open(std::move(picture));
  } catch (const TooManyColoursError&) {
    Require(!engine.PictureOpened() && !engine.HasScheme() && !engine.HasTable(),
            "a refused picture leaves the engine as it was");
    return;
  }
  const Actions actions = ActionsFrom(input);
  for (const auto& [a, b] : actions.swaps) engine.SwapSymbols(a, b);
  const int framed = engine.OutlinePass(actions.threshold);
  const PictureModel& model = engine.Model();
  Require(framed >= 0 && framed <= (model.lastColumn + 1) * (model.lastRow + 1), "at most one framed area per cell");

  const MonoImage& scheme = engine.SchemeImage();
  Require(scheme.Width() == 11 * (model.lastColumn + 1) && scheme.Height() == 11 * (model.lastRow + 1),
          "the scheme has 11 pixels per cell");
  const std::vector<std::uint8_t> schemeFile = SchemeFile(engine.SchemeImage());
  RequireBmpOf(schemeFile, scheme.Width(), scheme.Height(), scheme.Stride(), 62);
  RequireReadsBack(schemeFile, scheme.Width(), scheme.Height(),
                   [&](int x, int y) { return scheme.IsWhite(x, y) ? kWhite : kBlack; });

  const ColourImage& table = engine.TableImage();
  const std::vector<std::uint8_t> tableFile = TableFile(engine.TableImage());
  RequireBmpOf(tableFile, table.Width(), table.Height(), (static_cast<std::size_t>(table.Width()) * 3 + 3) / 4 * 4, 54);
  RequireReadsBack(tableFile, table.Width(), table.Height(), [&](int x, int y) { return table.Pixel(x, y); });
}

}  // namespace
}  // namespace kanvik::fuzz

// libFuzzer calls this once before the first input; the replay main does not.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kanvik::fuzz::Require(kanvik::fuzz::AllocationMeter::Measures(), "the allocation meter sees allocations");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  kanvik::fuzz::AllocationMeter::Measures();  // the one-time probe allocates, so it runs before metering
  const kanvik::fuzz::AllocationMeter meter;
  kanvik::fuzz::RunPipeline(input);
  meter.RequireLargestBlockWithin(kanvik::fuzz::PipelineLargestBlock(input), "the whole job");
  return 0;
}
