#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/file_system.h"
#include "formats/jpeg_reader.h"
#include "intake/margins.h"
#include "photo/photo_reduction.h"
#include "raster/picture.h"
#include "raster/rect.h"

namespace kanvik {

/// Photos are decoded to keep at least this many pixels a stitch along the longer side.
constexpr int kPixelsPerStitch = 2;

/// True for a picture that already is a chart: at most 500 x 500 pixels and 32 colours.
bool IsChart(const Picture& picture);

/// The side a picture that is not a chart yet is fitted into when no size is asked for.
constexpr int kDefaultStitchSide = 150;

/// The size in stitches a picture (or part) of these sides gets when none is asked for: one
/// stitch a pixel when it fits into 150 x 150, else shrunk to fit. Never enlarged.
StitchSize DefaultStitchSize(int width, int height);

/// A picture read for the intake, giving itself at the scale each size in stitches needs. A JPEG
/// keeps its file and is scaled down while it is decoded by the largest of 1/2, 1/4 and 1/8 that
/// keeps two pixels a stitch along its longer side, each scale decoded once and kept; any other
/// picture is decoded once, at full size. So a size decodes the same pixels however it was
/// reached, and the dialog's pattern at a size is the tool's.
class IntakePicture {
 public:
  /// A picture already decoded.
  explicit IntakePicture(Picture picture);

  /// Reads a picture file: a photo kind within the photo limits, a BMP within 500 x 500 unless
  /// `photoLimits`. A JPEG's header is read and checked now, its pixels when a size asks for them.
  static IntakePicture Read(const std::string& fileName, bool photoLimits);
  /// Read for a single pattern: a JPEG is kept as the open file, not its bytes, and decoded as it
  /// is read, once for the one size asked for (read again from its start should another scale
  /// be asked for). The same pictures as Read's.
  static IntakePicture Open(const std::string& fileName, bool photoLimits);

  /// The sides as shown, at full size.
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] bool Empty() const { return width_ == 0 || height_ == 0; }

  /// True for a picture that already is a chart: at most 500 x 500 pixels and 32 colours.
  bool IsChart();

  /// The picture to size to `size` stitches: decoded at the scale that size needs on first use.
  /// Throws the JPEG reader's errors.
  std::shared_ptr<const Picture> For(StitchSize size) { return For(size, WholePicture(width_, height_)); }
  /// The part `part` (in pixels at full size) of the picture, to size to `size` stitches: decoded
  /// at the scale that size needs for the part.
  std::shared_ptr<const Picture> For(StitchSize size, Rect part);

  /// The picture as its plain margins are measured on: decoded at the scale that fitting the
  /// whole picture into the default size needs.
  ScaledPicture MeasuredForMargins();
  /// The part left once the plain margins are cut (see PartWithoutPlainMargins), in pixels at
  /// full size; the whole picture without a cloth.
  Rect PartWithoutMargins(const std::optional<Colour>& cloth);

 private:
  IntakePicture(std::vector<std::uint8_t> jpeg, int width, int height);
  IntakePicture(FileHandle stream, int width, int height);
  [[nodiscard]] bool IsJpeg() const { return !jpeg_.empty() || stream_ != nullptr; }
  Picture DecodeJpegAt(const JpegScaling& least) const;
  ScaledPicture Scaled(unsigned denominator);

  std::vector<std::uint8_t> jpeg_;  // the JPEG file's bytes
  FileHandle stream_;               // or the JPEG file itself; neither for a picture decoded once
  int width_ = 0;
  int height_ = 0;
  // Decoded at full size, 1/2, 1/4 and 1/8 (a picture decoded once has the first alone).
  std::array<std::shared_ptr<const Picture>, 4> scaled_;
};

}  // namespace kanvik
