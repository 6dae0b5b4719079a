#pragma once

#include <cstdint>
#include <span>

namespace kanvik {

/// Checks that the bytes are an icon directory whose every entry points at data inside the
/// file. Only the check matters: the program discards icons. Throws Error "Icon image is not valid".
void CheckIconFile(std::span<const std::uint8_t> file);

}  // namespace kanvik
