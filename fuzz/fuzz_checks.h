#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/picture_file.h"
#include "raster/error.h"
#include "raster/picture.h"

namespace kanvik::fuzz {

/// The reader an input goes to. An input that opens with the signature of a PNG, JPEG, GIF or
/// WebP file goes to that reader; any other, from the two low bits of its first byte. They are
/// arranged so that each remaining format's own first byte picks its reader ("B" of a bitmap, 0
/// of an icon, 1 of an enhanced metafile, 0xD7 of a placeable metafile): real files are inputs
/// as they stand.
PictureKind KindOf(std::span<const std::uint8_t> input);

/// The limits inputs are decoded within: the scheme's 500 x 500 for every kind, photos with
/// their own refusal. The photo readers' size checks are the same code at any limit, and the
/// small one keeps each input fast and the engine's pipeline within its own limit.
PictureLimits FuzzLimits(PictureKind kind);

/// The most a reader may hold at once: the pixels of the largest picture the fuzz limits take
/// (kMaxPictureSide squared), a copy of the file, and 64 KiB for headers and colour tables. A
/// photo reader may hold four times the pixels: a JPEG's coefficients (up to four components of
/// 2 bytes a sample) and a second copy of the picture while its orientation is applied.
std::size_t ReaderBudget(std::size_t fileSize, PictureKind kind);

/// Aborts with `what` when the condition fails: the fuzzer records the input as a finding.
void Require(bool condition, const char* what);

/// A decoded picture has sides within the fuzz limits, one pixel for each place, no bits above
/// 24-bit colour, and no pixels at all for icons and metafiles.
void RequireWellFormed(const Picture& picture, PictureKind kind);

/// A bitmap stored at 1 bit per pixel reads as black and white only, whatever its colour table.
void RequireBlackAndWhiteWhenOneBit(std::span<const std::uint8_t> file, const Picture& picture);

/// A refusal carries one of the messages the reader of that kind may give.
void RequireReaderMessage(const Error& error, PictureKind kind);

}  // namespace kanvik::fuzz
