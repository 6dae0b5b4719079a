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
/// is rewritten: room for the whole content is reserved first, and a save the disk has no room for
/// is refused with the old file as it was; should a write fail part-way all the same, the old
/// content is put back.
/// Throws Error "Cannot create file %s" (the file cannot be created, or the target is read-only)
/// or kStreamWriteError (no room for the content, or writing failed part-way), each with the
/// system's reason where it gave one.
void SaveFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes);

/// Refuses, as SaveFileReplacing would, a name that cannot be saved to, writing nothing: an
/// existing target that is a folder, not a regular file, read-only or not to be opened for
/// writing, or, for a new file, a folder that is missing, is no folder or takes no new file.
/// Asked of every output before the first is written, so that one bad name writes none.
/// Throws Error "Cannot create file %s" with the system's reason.
void CheckFileCanBeSaved(const std::string& fileName);

}  // namespace kanvik
