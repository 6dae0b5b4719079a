#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "raster/error.h"

namespace kanvik {

/// The message of a picture file that ends before the reader is done with it.
inline constexpr const char* kStreamReadError = "Stream read error";

/// Little-endian reads over a file held in memory. Every read that would pass the end throws
/// Error with the cursor's message and moves nothing, so a cut file can never read as zeros.
class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes, const char* shortReadMessage = kStreamReadError)
      : bytes_(bytes), shortReadMessage_(shortReadMessage) {}

  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }

  /// Moves to an absolute offset, which may be the very end but not past it.
  void Seek(std::size_t offset) {
    if (offset > bytes_.size()) throw Error(shortReadMessage_);
    position_ = offset;
  }
  void Skip(std::size_t count) { Take(count); }

  std::span<const std::uint8_t> Take(std::size_t count) {
    if (count > Remaining()) throw Error(shortReadMessage_);
    const std::span<const std::uint8_t> taken = bytes_.subspan(position_, count);
    position_ += count;
    return taken;
  }

  std::uint8_t U8() { return Take(1)[0]; }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Little(Take(2))); }
  std::uint32_t U32() { return Little(Take(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

 private:
  static std::uint32_t Little(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  const char* shortReadMessage_;
  std::size_t position_ = 0;
};

}  // namespace kanvik
