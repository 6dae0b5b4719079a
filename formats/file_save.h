#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kanvik {

/// Writes `bytes` as the file `fileName`, replacing any file of that name only once the whole
/// content is written: the data goes to a new temporary file in the same folder, which is then
/// renamed over the target. On failure the old file is untouched and no temporary file is left.
/// Throws Error "Cannot create file %s" (the file cannot be created, or the target is read-only)
/// or "Stream write error" (writing failed part-way).
void SaveFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes);

}  // namespace kanvik
