#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "raster/picture.h"

namespace kanvik {

/// The readers a file name can choose, by its extension alone.
enum class PictureKind { Bitmap, Icon, Metafile };

/// The text after the last "." of a name, unless a "\", "/" or ":" follows that dot; "" if none.
std::string PictureExtension(std::string_view fileName);

/// The kind named by the file's extension (any letter case).
/// Throws Error "Unknown picture file extension (.%s)" for any other extension.
PictureKind KindForName(std::string_view fileName);

/// Decodes file content of the given kind. Icons and metafiles are checked and give the
/// empty 0 x 0 picture; invalid ones throw "Icon image is not valid" / "Metafile is not valid".
Picture DecodePicture(std::span<const std::uint8_t> bytes, PictureKind kind);

/// The whole intake of one file: the kind from the name, then the file read and decoded.
/// Throws Error "Cannot open file %s" (with fileName as given) when it cannot be opened.
Picture LoadPictureFile(const std::string& fileName);

}  // namespace kanvik
