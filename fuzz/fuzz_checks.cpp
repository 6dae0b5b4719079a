/*
 * Picks the reader for a fuzz input, sets the limits and memory budgets it runs under, and checks
 * what comes out. The kind found by KindOf selects the limits, the budget and the rules for the
 * decoded picture or the refusal. Memory bounds start from fixed allowances and grow for a WebP
 * file by a figure worked out from its header. A broken rule prints a message and aborts the
 * process.
 */
#include "fuzz/fuzz_checks.h"

#include <webp/decode.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "raster/colour.h"
#include "raster/over_limit.h"

namespace kanvik::fuzz {
namespace {

// Indexed by the first byte's low two bits: 0x42 & 3 is 2, a bitmap, and 0xD7 & 3 is 3, a
// metafile.
constexpr std::array<PictureKind, 4> kKindByLowBits = {PictureKind::Icon, PictureKind::Metafile, PictureKind::Bitmap,
                                                       PictureKind::Metafile};

constexpr std::size_t kMaxPictureBytes =
    static_cast<std::size_t>(kMaxPictureSide) * static_cast<std::size_t>(kMaxPictureSide) * sizeof(Colour);
constexpr std::size_t kHeaderAllowance = std::size_t{64} * 1024;
constexpr std::size_t kReaderLargestBlock = std::size_t{2} << 20;
constexpr std::size_t kPipelineLargestBlock = std::size_t{8} << 20;

// libwebp's lossless decoder: see WebpHuffmanTables.
constexpr std::uint64_t kSubsampledSide = 4;
constexpr std::uint64_t kMostGroups = 65536;
constexpr std::uint64_t kGroupsTakenAsNamed = 1000;
constexpr std::uint64_t kTableBytesPerGroup = std::uint64_t{5004} * 4;
constexpr std::uint64_t kGroupHeadBytes = 568;

// The length is tested first, so a short input gives false without being read past its end. The
// cast lets bytes above 0x7F, such as 0x89, match where char is signed.
bool StartsWith(std::span<const std::uint8_t> input, std::string_view signature, std::size_t at = 0) {
  return input.size() >= at + signature.size() &&
         std::equal(signature.begin(), signature.end(), input.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char s, std::uint8_t b) { return static_cast<std::uint8_t>(s) == b; });
}

// Icons and metafiles are only checked; every other kind is a picture with pixels.
bool GivesPixels(PictureKind kind) { return kind != PictureKind::Icon && kind != PictureKind::Metafile; }

bool MessageIsOneOf(std::string_view message, std::initializer_list<std::string_view> allowed) {
  return std::find(allowed.begin(), allowed.end(), message) != allowed.end();
}

// The message a reader gives for content it cannot take.
std::string_view ReaderMessage(PictureKind kind) {
  switch (kind) {
    case PictureKind::Bitmap:
      return "Bitmap image is not valid";
    case PictureKind::Icon:
      return "Icon image is not valid";
    case PictureKind::Metafile:
      return "Metafile is not valid";
    case PictureKind::Png:
      return "PNG image is not valid";
    case PictureKind::Jpeg:
      return "JPEG image is not valid";
    case PictureKind::Gif:
      return "GIF image is not valid";
    case PictureKind::Webp:
      return "WebP image is not valid";
  }
  return {};
}

}  // namespace

PictureKind KindOf(std::span<const std::uint8_t> input) {
  if (StartsWith(input, "\x89PNG")) return PictureKind::Png;
  if (StartsWith(input, "\xFF\xD8")) return PictureKind::Jpeg;
  if (StartsWith(input, "GIF8")) return PictureKind::Gif;
  // The four bytes between the two marks hold the RIFF size, which varies, so they are skipped.
  if (StartsWith(input, "RIFF") && StartsWith(input, "WEBP", 8)) return PictureKind::Webp;
  // An empty input has no first byte to look at, so it goes to the bitmap reader.
  return input.empty() ? PictureKind::Bitmap : kKindByLowBits[input.front() & 3U];
}

PictureLimits FuzzLimits(PictureKind kind) {
  PictureLimits limits = kSchemeLimits;
  // Only the refusal text differs between kinds; the size limits stay the same.
  if (IsPhotoKind(kind)) limits.message = kPhotoTooLargeMessage;
  return limits;
}

WebpTables WebpHuffmanTables(std::span<const std::uint8_t> input) {
  WebPBitstreamFeatures features;
  // The kind is tested first, so libwebp only sees inputs with a WebP signature.
  if (KindOf(input) != PictureKind::Webp || WebPGetFeatures(input.data(), input.size(), &features) != VP8_STATUS_OK)
    return {};
  constexpr int kLossy = 1;
  // A lossy image without alpha never reaches the lossless decoder. An animation reports format 0,
  // so it is counted as if it might be lossless.
  if (features.format == kLossy && features.has_alpha == 0) return {};
  // A larger picture is refused from its header, before libwebp decodes it.
  const auto side = [](int given) { return static_cast<std::uint64_t>(std::clamp(given, 0, kMaxPictureSide)); };
  const std::uint64_t width = side(features.width);
  const std::uint64_t height = side(features.height);
  // Both sides round up, since a partial block still names a group: 500 x 500 gives 125 * 125 =
  // 15,625 blocks, and 10 x 10 gives 3 * 3 = 9.
  const std::uint64_t blocks = ((width + kSubsampledSide - 1) / kSubsampledSide) *
                               ((height + kSubsampledSide - 1) / kSubsampledSide);
  // The larger of the two bounds counts. For 500 x 500 that is the 15,625 blocks; for 100 x 100,
  // 1,000 rather than 625 blocks; for 10 x 10, 100 pixels rather than 9 blocks.
  const std::uint64_t groups =
      std::max(std::min(kGroupsTakenAsNamed, width * height), std::min(kMostGroups, blocks));
  // For 15,625 groups the block is 312,750,000 bytes, and the heads add 8,875,000 to what is held.
  return {static_cast<std::size_t>(groups * kTableBytesPerGroup),
          static_cast<std::size_t>(groups * (kTableBytesPerGroup + kGroupHeadBytes))};
}

std::size_t ReaderBudget(std::span<const std::uint8_t> input, PictureKind kind) {
  // A 1,000-byte file of a photo kind other than WebP may hold 4,000,000 + 1,000 + 65,536 =
  // 4,066,536 bytes.
  return (IsPhotoKind(kind) ? 4 : 1) * kMaxPictureBytes + input.size() + kHeaderAllowance +
         WebpHuffmanTables(input).held;
}

std::size_t ReaderLargestBlock(std::span<const std::uint8_t> input) {
  // The larger figure, not the sum, because this bounds one allocation and the tables are a block
  // of their own.
  return std::max(kReaderLargestBlock, WebpHuffmanTables(input).block);
}

std::size_t PipelineLargestBlock(std::span<const std::uint8_t> input) {
  return std::max(kPipelineLargestBlock, WebpHuffmanTables(input).block);
}

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

void RequireWellFormed(const Picture& picture, PictureKind kind) {
  // Comes before the pixel count, where a negative side would turn into a huge unsigned number.
  Require(picture.width >= 0 && picture.height >= 0, "picture sides are not negative");
  Require(picture.width <= kMaxPictureSide && picture.height <= kMaxPictureSide, "picture sides within the limit");
  Require(picture.pixels.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
          "one pixel for each place of the picture");
  Require(std::all_of(picture.pixels.begin(), picture.pixels.end(), [](Colour c) { return (c >> 24) == 0; }),
          "pixels hold 24-bit colours only");
  if (!GivesPixels(kind)) Require(picture.pixels.empty(), "icons and metafiles give an empty picture");
}

// Needs a file of at least 30 bytes, as the bit count is read without a length test; call it for a
// bitmap that has been decoded.
void RequireBlackAndWhiteWhenOneBit(std::span<const std::uint8_t> file, const Picture& picture) {
  // The bit count follows the width, height and planes: 2-byte fields in the 12-byte core
  // header, 4-byte width and height in every larger one.
  constexpr std::size_t kHeaderSizeAt = 14;
  // After the 14-byte file header and the 4-byte header size, the core header has three 2-byte
  // fields, 14 + 4 + 6 = 24; the larger ones have 4 + 4 + 2 bytes, giving 28.
  const std::size_t bitCountAt = file[kHeaderSizeAt] == 12 ? 24 : 28;
  // The bit count is little-endian, so both bytes are needed to tell 1 from a value such as 257.
  if (file[bitCountAt] != 1 || file[bitCountAt + 1] != 0) return;
  Require(
      std::all_of(picture.pixels.begin(), picture.pixels.end(), [](Colour c) { return c == kBlack || c == kWhite; }),
      "a 1-bit picture reads as black and white only");
}

void RequireReaderMessage(const Error& error, PictureKind kind) {
  // Tested before the general messages because an OverLimitError is also an Error, and its text is
  // not among those allowed below.
  if (dynamic_cast<const OverLimitError*>(&error) != nullptr) {
    Require(GivesPixels(kind), "only pictures are refused as over the limit");
    // The string_view makes this compare the text rather than two pointers.
    Require(error.what() == std::string_view(FuzzLimits(kind).message), "the over-limit refusal has its own text");
    return;
  }
  // Only a picture cut short is a read error; a short icon or metafile is simply not one.
  const std::string_view cutShort = GivesPixels(kind) ? "Stream read error" : ReaderMessage(kind);
  if (MessageIsOneOf(error.what(), {cutShort, ReaderMessage(kind)})) return;
  // Printed here rather than through Require, so that the report shows the unexpected message
  // itself.
  std::fprintf(stderr, "check failed: a refusal with the reader's message, not \"%s\"\n", error.what());
  std::abort();
}

}  // namespace kanvik::fuzz
