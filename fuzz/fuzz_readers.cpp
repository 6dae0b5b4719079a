// Fuzz entry point for the picture readers: any bytes, decoded by the reader their first byte
// picks. A refusal with one of that reader's messages is a normal outcome; anything else that
// escapes, a picture that breaks its invariants, and more memory held, or in one block, than the
// largest picture and its file need (and libwebp's tables, for a WebP) are findings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "formats/file_system.h"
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

// What a read gave: the picture, or the message it was refused with.
struct Outcome {
  std::optional<Picture> picture;
  std::string refusal;
};

// A JPEG read from a file as the decoder goes gives what the same bytes held in memory give.
void CheckJpegStream(std::span<const std::uint8_t> input, const Outcome& held) {
  if (input.empty()) return;  // fmemopen takes no empty buffer; an empty file is the tests' case
  const FileHandle file(fmemopen(const_cast<std::uint8_t*>(input.data()), input.size(), "rb"));
  if (!file) return;
  Outcome streamed;
  try {
    streamed.picture = DecodeJpeg(JpegStream{file.get(), input.size()}, FuzzLimits(PictureKind::Jpeg));
  } catch (const Error& error) {
    streamed.refusal = error.what();
  }
  Require(streamed.refusal == held.refusal, "a JPEG read from a file is refused as the same bytes are");
  if (held.picture) {
    Require(streamed.picture && streamed.picture->width == held.picture->width &&
                streamed.picture->height == held.picture->height && streamed.picture->pixels == held.picture->pixels,
            "a JPEG read from a file is the picture its bytes are");
  }
}

void DecodeOne(std::span<const std::uint8_t> input) {
  const PictureKind kind = KindOf(input);
  AllocationMeter::Measures();  // the one-time probe allocates, so it runs before metering
  Outcome outcome;
  {
    const AllocationMeter meter;
    try {
      outcome.picture = DecodePictureWithin(input, kind, FuzzLimits(kind), {});
      RequireWellFormed(*outcome.picture, kind);
      if (kind == PictureKind::Bitmap) RequireBlackAndWhiteWhenOneBit(input, *outcome.picture);
      if (kind == PictureKind::Jpeg) CheckJpegSize(input, &*outcome.picture);
    } catch (const Error& error) {
      RequireReaderMessage(error, kind);
      if (kind == PictureKind::Jpeg) CheckJpegSize(input, nullptr);
      outcome.refusal = error.what();
    }
    meter.RequirePeakWithin(ReaderBudget(input, kind), "the reader");
    meter.RequireLargestBlockWithin(ReaderLargestBlock(input), "the reader");
  }
  if (kind == PictureKind::Jpeg) CheckJpegStream(input, outcome);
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
