// Fuzz entry point for the picture readers: any bytes, decoded by the reader their first byte
// picks. A refusal with one of that reader's messages is a normal outcome; anything else that
// escapes, a picture that breaks its invariants, and more memory held than the largest picture
// and its file need are findings.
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
  meter.RequirePeakWithin(ReaderBudget(input.size(), kind), "the reader");
}

}  // namespace
}  // namespace kanvik::fuzz

// libFuzzer calls this once before the first input; the replay main does not.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kanvik::fuzz::Require(kanvik::fuzz::AllocationMeter::Measures(), "the allocation meter sees allocations");
  std::fprintf(stderr, "allocation meter on: the reader may hold %zu bytes plus the file\n",
               kanvik::fuzz::ReaderBudget(0, kanvik::PictureKind::Bitmap));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kanvik::fuzz::DecodeOne({data, size});
  return 0;
}
