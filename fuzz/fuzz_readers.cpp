// Fuzz entry point for the picture readers: any bytes, decoded by the reader their first byte
// picks. A refusal with one of that reader's messages is a normal outcome; anything else that
// escapes, a picture that breaks its invariants, and more memory held, or in one block, than the
// largest picture and its file need (and libwebp's tables, for a WebP) are findings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "formats/picture_file.h"
#include "fuzz/allocation_meter.h"
#include "fuzz/fuzz_checks.h"
#include "raster/error.h"

namespace kanvik::fuzz {
namespace {

void DecodeOne(std::span<const std::uint8_t> input) {
  const PictureKind kind = KindOf(input);
  AllocationMeter::Measures();  // the one-time probe allocates, so it runs before metering
  const AllocationMeter meter;
  try {
    const Picture picture = DecodePictureWithin(input, kind, FuzzLimits(kind), {});
    RequireWellFormed(picture, kind);
    if (kind == PictureKind::Bitmap) RequireBlackAndWhiteWhenOneBit(input, picture);
  } catch (const Error& error) {
    RequireReaderMessage(error, kind);
  }
  meter.RequirePeakWithin(ReaderBudget(input, kind), "the reader");
  meter.RequireLargestBlockWithin(ReaderLargestBlock(input), "the reader");
}

}  // namespace
}  // namespace kanvik::fuzz

// libFuzzer calls this once before the first input; the replay main does not.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kanvik::fuzz::Require(kanvik::fuzz::AllocationMeter::Measures(), "the allocation meter sees allocations");
  std::fprintf(stderr, "allocation meter on: the reader may hold %zu bytes plus the file, %zu in one block\n",
               kanvik::fuzz::ReaderBudget({}, kanvik::PictureKind::Bitmap), kanvik::fuzz::ReaderLargestBlock({}));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kanvik::fuzz::DecodeOne({data, size});
  return 0;
}
