#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_system.h"

namespace kanvik {

/// A regular file opened for reading (a FIFO or a device would block the open or the read).
/// Throws Error "Cannot open file %s" (with fileName as given, and the system's reason) when it
/// cannot be opened.
FileHandle OpenFileForReading(const std::string& fileName);

/// The first `limit` bytes of a regular file (all of a smaller one), opened with
/// OpenFileForReading and its errors; "Stream read error" when reading fails.
std::vector<std::uint8_t> LoadFileBytes(const std::string& fileName, std::size_t limit);

}  // namespace kanvik
