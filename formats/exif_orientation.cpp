/*
 * Finds how a photo is to be turned and applies it to the decoded pixels. The tag lookup walks the
 * first TIFF directory through a bounds-checked reader whose byte order must be read before its
 * numbers mean anything, and falls back to 1 when the data does not fit. Turning then either
 * mirrors the picture's own storage or, where the sides swap, copies each pixel into a new
 * picture.
 */
#include "formats/exif_orientation.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "formats/photo_pixels.h"

namespace kanvik {
namespace {

// The length is given because a view built from the literal alone would stop at the first zero
// byte, after four characters.
constexpr std::string_view kExifHeader{"Exif\0\0", 6};
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kEntryBytes = 12;

// Reads of the TIFF structure in its own byte order; every read past the end gives nothing.
class TiffReader {
 public:
  explicit TiffReader(std::span<const std::uint8_t> tiff) : tiff_(tiff) {}

  bool ReadByteOrder() {
    if (tiff_.size() < 8) return false;
    if (tiff_[0] == 'I' && tiff_[1] == 'I') {
      bigEndian_ = false;
    } else if (tiff_[0] == 'M' && tiff_[1] == 'M') {
      bigEndian_ = true;
    } else {
      return false;
    }
    return U16(2) == 42;
  }
  // Subtracting after the first test keeps a huge offset from the file from wrapping round, as
  // offset + count could.
  bool Holds(std::size_t offset, std::size_t count) const {
    return offset <= tiff_.size() && count <= tiff_.size() - offset;
  }
  std::uint32_t U16(std::size_t at) const { return Number(at, 2); }
  std::uint32_t U32(std::size_t at) const { return Number(at, 4); }

 private:
  std::uint32_t Number(std::size_t at, std::size_t bytes) const {
    if (!Holds(at, bytes)) return 0;
    std::uint32_t value = 0;
    // Takes the most significant byte first in either order: 01 12 big-endian and 12 01
    // little-endian both give 0x0112.
    for (std::size_t i = 0; i < bytes; ++i) value = value << 8 | tiff_[at + (bigEndian_ ? i : bytes - 1 - i)];
    return value;
  }

  std::span<const std::uint8_t> tiff_;
  bool bigEndian_ = false;
};

// Mirrors and the half turn keep the sides, so they are done in place.
void MirrorInPlace(Picture& picture, int orientation) {
  const auto width = static_cast<std::ptrdiff_t>(picture.width);
  const auto row = [&](int y) { return picture.pixels.begin() + y * width; };
  if (orientation == 3) {
    std::reverse(picture.pixels.begin(), picture.pixels.end());
  } else if (orientation == 2) {
    for (int y = 0; y < picture.height; ++y) std::reverse(row(y), row(y) + width);
  } else {
    // Orientation 4: rows swap from the outside in, and the middle row of an odd height stays put.
    for (int top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(row(top), row(top) + width, row(bottom));
  }
}

// Where stored pixel (x, y) goes in the shown picture of the given width and height, for the
// orientations that swap the sides.
std::pair<int, int> ShownPlace(int orientation, int x, int y, int shownWidth, int shownHeight) {
  switch (orientation) {
    case 5:
      return {y, x};
    case 6:
      // A stored 4 x 3 picture is shown 3 x 4: (0, 0) goes to (2, 0), the top right corner, and
      // (3, 2) to (0, 3).
      return {shownWidth - 1 - y, x};
    case 8:
      return {y, shownHeight - 1 - x};
    default:  // 7
      return {shownWidth - 1 - y, shownHeight - 1 - x};
  }
}

}  // namespace

bool IsExifBlock(std::span<const std::uint8_t> app1) {
  return app1.size() >= kExifHeader.size() && std::equal(kExifHeader.begin(), kExifHeader.end(), app1.begin());
}

int ExifOrientation(std::span<const std::uint8_t> app1) {
  if (!IsExifBlock(app1)) return 1;
  TiffReader reader(app1.subspan(kExifHeader.size()));
  if (!reader.ReadByteOrder()) return 1;
  const std::size_t directory = reader.U32(4);
  if (!reader.Holds(directory, 2)) return 1;
  const std::size_t entries = reader.U16(directory);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + i * kEntryBytes;
    if (!reader.Holds(entry, kEntryBytes)) return 1;
    if (reader.U16(entry) != kOrientationTag) continue;
    // A short fills the first two bytes of the four-byte value field in both byte orders, so it is
    // read as two bytes, not four.
    const std::uint32_t value = reader.U16(entry + 8);
    const bool valid = reader.U16(entry + 2) == kShortType && reader.U32(entry + 4) == 1 && value >= 1 && value <= 8;
    // The first orientation entry decides, even when its type, count or value is unusable.
    return valid ? static_cast<int>(value) : 1;
  }
  return 1;
}

Picture Oriented(Picture stored, int orientation) {
  if (orientation <= 1 || orientation > 8) return stored;
  if (!SwapsSides(orientation)) {
    MirrorInPlace(stored, orientation);
    return stored;
  }
  const int shownWidth = stored.height;
  const int shownHeight = stored.width;
  Picture shown = FilledPicture(shownWidth, shownHeight, kBlack);
  const auto width = static_cast<std::size_t>(shownWidth);
  for (int y = 0; y < stored.height; ++y) {
    for (int x = 0; x < stored.width; ++x) {
      const auto [shownX, shownY] = ShownPlace(orientation, x, y, shownWidth, shownHeight);
      shown.pixels[static_cast<std::size_t>(shownY) * width + static_cast<std::size_t>(shownX)] = stored.At(x, y);
    }
  }
  return shown;
}

}  // namespace kanvik
