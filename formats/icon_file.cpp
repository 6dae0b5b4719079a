/*
 * Walks an icon's directory and throws on the first entry whose data is empty or runs past the
 * file; the image data itself is not decoded.
 */
#include "formats/icon_file.h"

#include <cstddef>

#include "formats/byte_cursor.h"

namespace kanvik {
namespace {

constexpr const char* kNotAnIcon = "Icon image is not valid";
constexpr std::uint16_t kIconType = 1;
constexpr std::size_t kEntrySize = 16;

}  // namespace

void CheckIconFile(std::span<const std::uint8_t> file) {
  ByteCursor in(file, kNotAnIcon);
  const std::uint16_t reserved = in.U16();
  const std::uint16_t type = in.U16();
  const std::uint16_t count = in.U16();
  if (reserved != 0 || type != kIconType || count == 0) throw Error(kNotAnIcon);
  for (int i = 0; i < count; ++i) {
    ByteCursor entry(in.Take(kEntrySize));
    entry.Skip(8);  // size, colour count, reserved, planes, bit count
    // Held in 64 bits so that the sum of two 32-bit fields cannot wrap and pass the check.
    const std::uint64_t size = entry.U32();
    const std::uint64_t offset = entry.U32();
    if (size == 0 || offset + size > file.size()) throw Error(kNotAnIcon);
  }
}

}  // namespace kanvik
