/*
 * Holds a picture file either decoded, as JPEG bytes in memory or as an open JPEG file, with its
 * full-size sides known from the start. A JPEG's pixels are decoded only when asked for, at a
 * scale just fine enough for the pattern, and each scale is kept for the next request. Measuring
 * the margins and cutting out a part both draw on these kept pictures, while parts are given in
 * full-size pixels whatever the scale.
 */
#include "intake/intake_picture.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "formats/byte_cursor.h"
#include "formats/file_read.h"
#include "formats/jpeg_reader.h"
#include "formats/picture_file.h"
#include "raster/error.h"
#include "scheme/picture_model.h"

namespace kanvik {
namespace {

// Collects the distinct colours seen so far and stops at the 33rd, so a photo is usually turned
// down after few pixels. An empty picture passes.
bool AtMostChartColours(const Picture& picture) {
  Colour seen[kPaletteSize];
  int count = 0;
  for (const Colour colour : picture.pixels) {
    bool known = false;
    for (int i = 0; i < count && !known; ++i) known = seen[i] == colour;
    if (known) continue;
    if (count == kPaletteSize) return false;
    seen[count++] = colour;
  }
  return true;
}

// A JPEG is read with the photo limits whatever was asked, as every photo kind is.
const ReadOptions kJpegOptions{true};

PictureLimits JpegLimits() { return LimitsFor(PictureKind::Jpeg, kJpegOptions); }

// The open JPEG read from where it stands, as far as a picture file may be read.
JpegStream StreamOf(std::FILE* file) { return {file, MaxPictureFileBytes(PictureKind::Jpeg, kJpegOptions)}; }

}  // namespace

// The sides are copied before the body moves the picture away. Slot 0 is the one for denominator
// 1, full size.
IntakePicture::IntakePicture(Picture picture) : width_(picture.width), height_(picture.height) {
  scaled_[0] = std::make_shared<const Picture>(std::move(picture));
}

IntakePicture::IntakePicture(std::vector<std::uint8_t> jpeg, int width, int height)
    : jpeg_(std::move(jpeg)), width_(width), height_(height) {}

IntakePicture::IntakePicture(FileHandle stream, int width, int height)
    : stream_(std::move(stream)), width_(width), height_(height) {}

IntakePicture IntakePicture::Open(const std::string& fileName, bool photoLimits) {
  const PictureKind kind = KindForName(fileName);
  if (kind != PictureKind::Jpeg) return Read(fileName, photoLimits);
  // Only the header is read here; the handle moves into the result and stays open for later
  // decoding.
  FileHandle file = OpenFileForReading(fileName);
  const JpegSize size = ReadJpegSize(StreamOf(file.get()), JpegLimits());
  return {std::move(file), size.width, size.height};
}

IntakePicture IntakePicture::Read(const std::string& fileName, bool photoLimits) {
  const PictureKind kind = KindForName(fileName);
  ReadOptions options;
  options.photoLimits = photoLimits;
  if (kind != PictureKind::Jpeg) return IntakePicture(LoadPictureFile(fileName, options));
  // The bytes are kept whole, so later decodes do not need the file again.
  std::vector<std::uint8_t> file = LoadPictureBytes(fileName, kind, kJpegOptions);
  const JpegSize size = ReadJpegSize(file, JpegLimits());
  return {std::move(file), size.width, size.height};
}

StitchSize DefaultStitchSize(int width, int height) {
  if (width <= kDefaultStitchSide && height <= kDefaultStitchSide) return {width, height};
  // The longer side gets the limit and the 0 lets the other follow the proportions; a square goes
  // by its width.
  return width >= height ? FitStitchSize(width, height, kDefaultStitchSide, 0)
                         : FitStitchSize(width, height, 0, kDefaultStitchSide);
}

bool IsChart(const Picture& picture) {
  return picture.width <= kMaxPictureSide && picture.height <= kMaxPictureSide && AtMostChartColours(picture);
}

bool IntakePicture::IsChart() {
  // Only a picture within the chart's sides can be one; only then are its colours counted.
  if (width_ > kMaxPictureSide || height_ > kMaxPictureSide) return false;
  return kanvik::IsChart(*For({width_, height_}));
}

Picture IntakePicture::DecodeJpegAt(const JpegScaling& least) const {
  if (!stream_) return DecodeJpeg(jpeg_, JpegLimits(), least);
  // Reading the header or an earlier decode has moved the position, and StreamOf reads from where
  // the file stands, so each decode starts by rewinding.
  if (std::fseek(stream_.get(), 0, SEEK_SET) != 0) throw Error(kStreamReadError);
  return DecodeJpeg(StreamOf(stream_.get()), JpegLimits(), least);
}

ScaledPicture IntakePicture::Scaled(unsigned denominator) {
  // The denominator must be a power of two: 1, 2, 4 and 8 give slots 0, 1, 2 and 3. The reference
  // lets the decode below fill the slot itself.
  std::shared_ptr<const Picture>& scaled = scaled_[static_cast<std::size_t>(std::countr_zero(denominator))];
  if (!scaled) {
    // The decoder takes the largest scale that keeps the long side at least this long, which is
    // this one for any side longer than the denominator.
    JpegScaling least;
    // Rounded up: a long side of 4001 with denominator 8 asks for 501 pixels, where rounding down
    // would ask for 500.
    least.minLongSide =
        static_cast<int>((static_cast<unsigned>(std::max(width_, height_)) + denominator - 1) / denominator);
    scaled = std::make_shared<const Picture>(DecodeJpegAt(denominator == 1 ? JpegScaling{} : least));
  }
  return {scaled, denominator};
}

std::shared_ptr<const Picture> IntakePicture::For(StitchSize size, Rect part) {
  if (!IsJpeg()) return CutToPart({scaled_[0], 1}, width_, height_, part);
  // Two pixels a stitch along the part's longer side.
  JpegScaling least;
  // A pattern of 200 by 150 stitches asks for 400 pixels. The scale is worked out from the part's
  // sides, not the picture's, so a small part is decoded finely enough; the whole picture is
  // decoded at that scale and then cut.
  least.minLongSide = kPixelsPerStitch * std::max(size.width, size.height);
  const unsigned denominator =
      JpegScaleDenominator(static_cast<unsigned>(part.width), static_cast<unsigned>(part.height), least);
  return CutToPart(Scaled(denominator), width_, height_, part);
}

ScaledPicture IntakePicture::MeasuredForMargins() {
  if (!IsJpeg()) return {scaled_[0], 1};
  JpegScaling least;
  // Uses the default size, not the one asked for, so the margins found do not change with the
  // chosen stitch size.
  const StitchSize size = DefaultStitchSize(width_, height_);
  least.minLongSide = kPixelsPerStitch * std::max(size.width, size.height);
  return Scaled(JpegScaleDenominator(static_cast<unsigned>(width_), static_cast<unsigned>(height_), least));
}

Rect IntakePicture::PartWithoutMargins(const std::optional<Colour>& cloth) {
  if (!cloth) return WholePicture(width_, height_);
  return PartWithoutPlainMargins(MeasuredForMargins(), width_, height_, cloth);
}

}  // namespace kanvik
