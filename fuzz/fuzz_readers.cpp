// Fuzz entry point for the picture readers: any bytes, decoded by the reader their first byte
// picks. A refusal with one of that reader's messages is a normal outcome; anything else that
// escapes, a picture that breaks its invariants, and more memory held, or in one block, than the
// largest picture and its file need (and libwebp's tables, for a WebP) are findings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "formats/jpeg_reader.h"
#include "formats/picture_file.h"
#include "fuzz/allocation_meter.h"
#include "fuzz/fuzz_checks.h"
#include "raster/error.h"

namespace kanvik::fuzz {
namespace {

// A JPEG's sides read from its header alone are the sides its pixels decode to, or a refusal
// with the reader's message.
void CheckJpegSize(std::span<const std::uint8_t> input, const Picture* decoded) {
  try {
    const JpegSize size = ReadJpegSize(input, FuzzLimits(PictureKind::Jpeg));
    if (decoded != nullptr)
      Require(size.width == decoded->width && size.height == decoded->height, "the header's size is the picture's");
  } catch (const Error& error) {
    Require(decoded == nullptr, "a header that decodes is read alone");
    RequireReaderMessage(error, PictureKind::Jpeg);
  }
}

void DecodeOne(std::span<const std::uint8_t> input) {
  const PictureKind kind = KindOf(input);
  AllocationMeter::Measures();  // the one-time probe allocates, so it runs before metering
  const AllocationMeter meter;
  try {
    const Picture picture = DecodePictureWithin(input, kind, FuzzLimits(kind), {});
    RequireWellFormed(picture, kind);
    if (kind == PictureKind::Bitmap) RequireBlackAndWhiteWhenOneBit(input, picture);
    if (kind == PictureKind::Jpeg) CheckJpegSize(input, &picture);
  } catch (const Error& error) {
    RequireReaderMessage(error, kind);
    if (kind == PictureKind::Jpeg) CheckJpegSize(input, nullptr);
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
