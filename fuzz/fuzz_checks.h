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
/// 2 bytes a sample) and a second copy of the picture while its orientation is applied. A WebP
/// file may add libwebp's Huffman tables (WebpHuffmanTables).
std::size_t ReaderBudget(std::span<const std::uint8_t> input, PictureKind kind);

/// The largest single allocation a reader may make: 2 MiB, as no picture within the fuzz limits
/// (1,000,000 bytes of pixels) or input (at most 1 MiB) needs more, or for a WebP file the block of
/// libwebp's Huffman tables where that is larger.
std::size_t ReaderLargestBlock(std::span<const std::uint8_t> input);

/// The largest single allocation of the whole job: 8 MiB, as the scheme of a 500 x 500 picture
/// (5500 x 5500 pixels at 1 bit, 3.8 MB) and its file are the largest things it makes, or the block
/// of libwebp's Huffman tables where that is larger.
std::size_t PipelineLargestBlock(std::span<const std::uint8_t> input);

/// What libwebp's lossless decoder allocates for its Huffman tables at the most, for a lossless
/// image or a lossy one with an alpha plane, from the sizes in the file's header (within the fuzz
/// limits); zero for any other input. It keeps a set of tables for each group of the image's
/// entropy image, which has a pixel for each 4 x 4 block at the finest and names a group in each:
/// up to ceil(w / 4) x ceil(h / 4) groups, at most 65,536 (a group number has 16 bits), or up to
/// 1,000 (at most one a pixel) however few of them it uses. The tables of all groups come in one
/// block of 5,004 entries of 4 bytes a group with the largest colour cache (kTableSize[11]), their
/// 568-byte heads in another: for 500 x 500, 15,625 groups and a block of 312,750,000 bytes. This
/// is libwebp 1.2.4 as Debian 12 ships it, with the 2023 fix that put the tables in one block.
struct WebpTables {
  std::size_t block = 0;  // the tables of all groups
  std::size_t held = 0;   // and their heads
};
WebpTables WebpHuffmanTables(std::span<const std::uint8_t> input);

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
