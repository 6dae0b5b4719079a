#include "fuzz/fuzz_checks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "raster/colour.h"
#include "raster/over_limit.h"

namespace kanvik::fuzz {
namespace {

constexpr std::array<PictureKind, 4> kKindByLowBits = {PictureKind::Icon, PictureKind::Metafile, PictureKind::Bitmap,
                                                       PictureKind::Metafile};

constexpr std::size_t kMaxPictureBytes =
    static_cast<std::size_t>(kMaxPictureSide) * static_cast<std::size_t>(kMaxPictureSide) * sizeof(Colour);
constexpr std::size_t kHeaderAllowance = std::size_t{64} * 1024;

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
  }
  return {};
}

}  // namespace

PictureKind KindOf(std::span<const std::uint8_t> input) {
  return input.empty() ? PictureKind::Bitmap : kKindByLowBits[input.front() & 3U];
}

std::size_t ReaderBudget(std::size_t fileSize) { return kMaxPictureBytes + fileSize + kHeaderAllowance; }

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

void RequireWellFormed(const Picture& picture, PictureKind kind) {
  Require(picture.width >= 0 && picture.height >= 0, "picture sides are not negative");
  Require(picture.width <= kMaxPictureSide && picture.height <= kMaxPictureSide, "picture sides within the limit");
  Require(picture.pixels.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
          "one pixel for each place of the picture");
  Require(std::all_of(picture.pixels.begin(), picture.pixels.end(), [](Colour c) { return (c >> 24) == 0; }),
          "pixels hold 24-bit colours only");
  if (kind != PictureKind::Bitmap) Require(picture.pixels.empty(), "icons and metafiles give an empty picture");
}

void RequireBlackAndWhiteWhenOneBit(std::span<const std::uint8_t> file, const Picture& picture) {
  // The bit count follows the width, height and planes: 2-byte fields in the 12-byte core
  // header, 4-byte width and height in every larger one.
  constexpr std::size_t kHeaderSizeAt = 14;
  const std::size_t bitCountAt = file[kHeaderSizeAt] == 12 ? 24 : 28;
  if (file[bitCountAt] != 1 || file[bitCountAt + 1] != 0) return;
  Require(
      std::all_of(picture.pixels.begin(), picture.pixels.end(), [](Colour c) { return c == kBlack || c == kWhite; }),
      "a 1-bit picture reads as black and white only");
}

void RequireReaderMessage(const Error& error, PictureKind kind) {
  if (dynamic_cast<const OverLimitError*>(&error) != nullptr) {
    Require(kind == PictureKind::Bitmap, "only bitmaps are refused as over the limit");
    Require(error.what() == std::string_view(kPictureTooLargeMessage), "the over-limit refusal has its own text");
    return;
  }
  // Only a bitmap cut short is a read error; a short icon or metafile is simply not one.
  const std::string_view cutShort = kind == PictureKind::Bitmap ? "Stream read error" : ReaderMessage(kind);
  if (MessageIsOneOf(error.what(), {cutShort, ReaderMessage(kind)})) return;
  std::fprintf(stderr, "check failed: a refusal with the reader's message, not \"%s\"\n", error.what());
  std::abort();
}

}  // namespace kanvik::fuzz
