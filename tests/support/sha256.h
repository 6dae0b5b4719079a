#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kanvik::test {

/// The SHA-256 digest of the bytes as 64 lower-case hex digits.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace kanvik::test
