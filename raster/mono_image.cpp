/*
 * Stores and combines 1-bit images in padded rows, most significant bit leftmost. Blit clips once,
 * then moves each row in pieces of up to 32 bits through ReadBits and WriteBits, which handle
 * source and target positions that differ within a byte. Writes stay inside the image width, so
 * the padding bits remain 0, and the defaulted equality, which compares whole bytes, depends on
 * that.
 */
#include "raster/mono_image.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace kanvik {
namespace {

// Shifting a 64-bit value by 64 is undefined, hence the separate case.
std::uint64_t LowMask(int count) { return count >= 64 ? ~0ULL : (1ULL << count) - 1; }

// Reads `count` (1 to 32) bits starting at bit `pos` of a row, most significant bit first.
std::uint32_t ReadBits(const std::uint8_t* row, int pos, int count) {
  const int first = pos >> 3;
  const int last = (pos + count - 1) >> 3;
  std::uint64_t acc = 0;
  for (int b = first; b <= last; ++b) acc = (acc << 8) | row[b];
  // The shift is the number of bits gathered to the right of the field. For pos 5 and count 32,
  // bytes 0 to 4 are read and 40 - 5 - 32 = 3 bits are dropped.
  const int shift = (last - first + 1) * 8 - (pos - first * 8) - count;
  return static_cast<std::uint32_t>((acc >> shift) & LowMask(count));
}

// Combines `count` (1 to 32) bits into a row at bit `pos`.
void WriteBits(std::uint8_t* row, int pos, int count, std::uint32_t value, RasterOp op) {
  const int first = pos >> 3;
  const int last = (pos + count - 1) >> 3;
  std::uint64_t acc = 0;
  for (int b = first; b <= last; ++b) acc = (acc << 8) | row[b];
  const int shift = (last - first + 1) * 8 - (pos - first * 8) - count;
  const std::uint64_t mask = LowMask(count) << shift;
  const std::uint64_t bits = static_cast<std::uint64_t>(value) << shift;
  if (op == RasterOp::Copy) {
    acc = (acc & ~mask) | (bits & mask);
  } else {
    // Ones outside the field leave the neighbouring pixels in the shared bytes as they were.
    acc &= bits | ~mask;
  }
  // The last byte is in the low bits of acc, so storing runs backwards.
  for (int b = last; b >= first; --b) {
    row[b] = static_cast<std::uint8_t>(acc);
    acc >>= 8;
  }
}

}  // namespace

std::size_t MonoImage::StrideFor(int width) { return (static_cast<std::size_t>(width) + 31) / 32 * 4; }

MonoImage::MonoImage(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), stride_(StrideFor(width_)) {
  bits_.resize(stride_ * static_cast<std::size_t>(height_));
  FillWhite();
}

bool MonoImage::IsWhite(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

void MonoImage::SetPixel(int x, int y, bool white) {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  std::uint8_t& byte = Row(y)[x >> 3];
  const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
  byte = white ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

void MonoImage::FillWhite() {
  if (Empty()) return;
  std::vector<std::uint8_t> row(stride_, 0);
  const std::size_t full = static_cast<std::size_t>(width_) / 8;
  std::fill_n(row.begin(), full, std::uint8_t{0xFF});
  // Sets only the leftmost bits of the partial byte: width 10 leaves rest 2, and the low byte of
  // 0xFF00 >> 2 is 0xC0. The padding stays 0.
  if (const int rest = width_ % 8; rest != 0) row[full] = static_cast<std::uint8_t>(0xFF00 >> rest);
  for (int y = 0; y < height_; ++y) std::copy(row.begin(), row.end(), Row(y));
}

void Blit(MonoImage& target, int x, int y, const MonoImage& source, RasterOp op) {
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + source.Width(), target.Width());
  const int bottom = std::min(y + source.Height(), target.Height());
  if (left >= right || top >= bottom) return;
  for (int ty = top; ty < bottom; ++ty) {
    const std::uint8_t* from = source.Row(ty - y);
    std::uint8_t* to = target.Row(ty);
    // A 32-bit piece touches at most five bytes at any bit offset, so it fits the 64-bit
    // accumulator.
    for (int tx = left; tx < right; tx += 32) {
      const int count = std::min(32, right - tx);
      WriteBits(to, tx, count, ReadBits(from, tx - x, count), op);
    }
  }
}

void AndBytes(std::uint8_t* bits, const std::uint8_t* mask, std::size_t bytes) {
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t word = 0;
    std::uint64_t keep = 0;
    std::memcpy(&word, bits + i, sizeof word);
    std::memcpy(&keep, mask + i, sizeof keep);
    word &= keep;
    std::memcpy(bits + i, &word, sizeof word);
  }
  // As bytes is a multiple of 4, what remains here is exactly one 4-byte word.
  if (i < bytes) {
    std::uint32_t word = 0;
    std::uint32_t keep = 0;
    std::memcpy(&word, bits + i, sizeof word);
    std::memcpy(&keep, mask + i, sizeof keep);
    word &= keep;
    std::memcpy(bits + i, &word, sizeof word);
  }
}

std::vector<Rect> InkRects(const MonoImage& image) {
  std::vector<Rect> rects;
  // White gets the negative key that RunRects skips; ink shares key 0, so equal runs merge
  // downwards.
  for (const KeyedRect& ink : RunRects({0, 0, image.Width(), image.Height()},
                                       [&](int x, int y) { return image.IsWhite(x, y) ? -1 : 0; }))
    rects.push_back(ink.rect);
  return rects;
}

}  // namespace kanvik
