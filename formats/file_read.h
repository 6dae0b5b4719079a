#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kanvik {

/// The first `limit` bytes of a regular file (all of a smaller one). Only a regular file is
/// read: a FIFO or a device would block the open or the read. Throws Error "Cannot open file
/// %s" (with fileName as given, and the system's reason) when it cannot be opened, and
/// "Stream read error" when reading fails.
std::vector<std::uint8_t> LoadFileBytes(const std::string& fileName, std::size_t limit);

}  // namespace kanvik
