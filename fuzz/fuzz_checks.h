#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/picture_file.h"
#include "raster/error.h"
#include "raster/picture.h"

namespace kanvik::fuzz {

/// The reader an input goes to, from the two low bits of its first byte. They are arranged so
/// that each format's own first byte picks its reader ("B" of a bitmap, 0 of an icon, 1 of an
/// enhanced metafile, 0xD7 of a placeable metafile): real files are inputs as they stand.
PictureKind KindOf(std::span<const std::uint8_t> input);

/// The most a reader may hold at once: the pixels of the largest picture the program takes
/// (kMaxPictureSide squared), a copy of the file, and 64 KiB for headers and colour tables.
std::size_t ReaderBudget(std::size_t fileSize);

/// Aborts with `what` when the condition fails: the fuzzer records the input as a finding.
void Require(bool condition, const char* what);

/// A decoded picture has sides within the limit, one pixel for each place, no bits above
/// 24-bit colour, and no pixels at all for icons and metafiles.
void RequireWellFormed(const Picture& picture, PictureKind kind);

/// A bitmap stored at 1 bit per pixel reads as black and white only, whatever its colour table.
void RequireBlackAndWhiteWhenOneBit(std::span<const std::uint8_t> file, const Picture& picture);

/// A refusal carries one of the messages the reader of that kind may give.
void RequireReaderMessage(const Error& error, PictureKind kind);

}  // namespace kanvik::fuzz
