#include "formats/png_reader.h"

#include <spng.h>

#include <cstddef>
#include <memory>
#include <new>

#include "formats/byte_cursor.h"
#include "formats/photo_pixels.h"
#include "raster/error.h"

namespace kanvik {
namespace {

constexpr const char* kNotValid = "PNG image is not valid";

// Text, profile and other ancillary chunks are kept by the library until the context ends (and
// compressed text is inflated into that store); 8 MiB is far beyond any real file's and bounds
// what a file of many or inflating chunks can make it hold.
constexpr std::size_t kMaxCachedChunkBytes = std::size_t{8} << 20;

using Context = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

// A file that ends early is cut short, like a cut BMP; every other failure is a bad file (the
// library reports its chunk limits as out of memory, which here means a bad file too).
[[noreturn]] void Refuse(int status, const PictureLimits& limits) {
  switch (status) {
    case SPNG_IO_EOF:
    case SPNG_EOF:
      throw Error(kStreamReadError);
    case SPNG_EUSER_WIDTH:
    case SPNG_EUSER_HEIGHT:
      throw OverLimitError(limits.message);
    default:
      throw Error(kNotValid);
  }
}

void Check(int status, const PictureLimits& limits) {
  if (status != SPNG_OK) Refuse(status, limits);
}

// Deflate makes at most 1032 bytes of 258-byte copies from each byte it is given, so a file
// shorter than the filtered rows over 1032 cannot hold the picture: it is refused as cut before
// the picture's memory is taken.
void CheckFileCanHoldPicture(std::span<const std::uint8_t> file, const spng_ihdr& header) {
  constexpr std::uint64_t kDeflateMaxRatio = 1032;
  const std::uint64_t channels = header.color_type == 2   ? 3
                                 : header.color_type == 4 ? 2
                                 : header.color_type == 6 ? 4
                                                          : 1;
  const std::uint64_t rowBytes = (std::uint64_t{header.width} * channels * header.bit_depth + 7) / 8 + 1;
  if (file.size() < rowBytes * header.height / kDeflateMaxRatio) throw Error(kStreamReadError);
}

Context OpenContext(std::span<const std::uint8_t> file, const PictureLimits& limits) {
  Context context(spng_ctx_new(0), spng_ctx_free);
  if (!context) throw std::bad_alloc();
  const auto side = static_cast<std::uint32_t>(limits.maxSide);
  Check(spng_set_image_limits(context.get(), side, side), limits);
  Check(spng_set_chunk_limits(context.get(), file.size(), kMaxCachedChunkBytes), limits);
  Check(spng_set_png_buffer(context.get(), file.data(), file.size()), limits);
  return context;
}

}  // namespace

Picture DecodePng(std::span<const std::uint8_t> file, const PictureLimits& limits) {
  if (file.empty()) throw Error(kStreamReadError);
  const Context context = OpenContext(file, limits);
  spng_ihdr header{};
  Check(spng_get_ihdr(context.get(), &header), limits);
  CheckPictureSize(header.width, header.height, limits);
  CheckFileCanHoldPicture(file, header);

  // 8-bit RGBA straight into the picture's own storage, then composited there: the decoded
  // picture is the only large allocation.
  Picture picture = FilledPicture(static_cast<int>(header.width), static_cast<int>(header.height), kWhite);
  const std::span<std::uint8_t> bytes = PixelBytes(picture);
  std::size_t needed = 0;
  Check(spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &needed), limits);
  if (needed != bytes.size()) throw Error(kNotValid);
  Check(spng_decode_image(context.get(), bytes.data(), bytes.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS), limits);
  CompositeRgbaOnWhite(picture);
  return picture;
}

}  // namespace kanvik
