#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/picture_limits.h"
#include "raster/picture.h"

namespace kanvik {

/// The readers a file name can choose, by its extension alone.
enum class PictureKind { Bitmap, Icon, Metafile, Png, Jpeg, Gif, Webp };

/// Photos and drawings (PNG, JPEG, GIF, WebP; the photo kinds of the input table,
/// formats/inputs.h): always read up to the photo limits.
bool IsPhotoKind(PictureKind kind);

/// How a picture is read. Photo kinds are always read up to kPhotoLimits; a BMP up to 500 x 500
/// unless photoLimits is set. minWidth and minHeight let a JPEG be scaled down while it is
/// decoded, by the largest of 1/2, 1/4 and 1/8 that keeps it at least that large, and
/// minLongSide by the largest that keeps its longer side at least that long (0: full size);
/// the other kinds are always read at full size.
struct ReadOptions {
  bool photoLimits = false;
  int minWidth = 0;
  int minHeight = 0;
  int minLongSide = 0;
};

/// The limits a read of this kind with these options decodes within.
PictureLimits LimitsFor(PictureKind kind, const ReadOptions& options);

/// The text after the last "." of a name, unless a "\", "/" or ":" follows that dot; "" if none.
std::string PictureExtension(std::string_view fileName);

/// The reader the input table (formats/inputs.h) gives the file's extension (any letter case).
/// Throws Error "Unknown picture file extension (.%s)" for any other extension.
PictureKind KindForName(std::string_view fileName);

/// Decodes file content of the given kind. Icons and metafiles are checked and give the
/// empty 0 x 0 picture; invalid ones throw "Icon image is not valid" / "Metafile is not valid".
Picture DecodePicture(std::span<const std::uint8_t> bytes, PictureKind kind, const ReadOptions& options = {});

/// DecodePicture within explicit limits in place of LimitsFor's.
Picture DecodePictureWithin(std::span<const std::uint8_t> bytes, PictureKind kind, const PictureLimits& limits,
                            const ReadOptions& options);

/// The most of a file of this kind and options a reader takes; bytes past it are not read.
std::size_t MaxPictureFileBytes(PictureKind kind, const ReadOptions& options);

/// A picture file's bytes, at most MaxPictureFileBytes of them.
/// Throws Error "Cannot open file %s" (with fileName as given) when it cannot be opened.
std::vector<std::uint8_t> LoadPictureBytes(const std::string& fileName, PictureKind kind, const ReadOptions& options);

/// The whole intake of one file: the kind from the name, then the file read and decoded.
/// Throws Error "Cannot open file %s" (with fileName as given) when it cannot be opened.
Picture LoadPictureFile(const std::string& fileName, const ReadOptions& options = {});

}  // namespace kanvik
