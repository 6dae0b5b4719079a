#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kanvik {

/// Writes `bytes` as the file `fileName`, replacing any file of that name only once the whole
/// content is on the disk: the data goes to a new temporary file of a short name in the same
/// folder, which is flushed to the disk and then renamed over the target. On failure the old
/// file is untouched and no temporary file is left.
/// Where the folder takes no new file but an existing target may be written, the target itself
/// is emptied and written; a failure part-way then leaves the bytes written so far.
/// Throws Error "Cannot create file %s" (the file cannot be created, or the target is read-only)
/// or "Stream write error" (writing failed part-way), each with the system's reason where it
/// gave one.
void SaveFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes);

}  // namespace kanvik
