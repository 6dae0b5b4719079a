#pragma once

// The few file operations the portable C++ library has no word for: opening a file for reading
// without blocking on a FIFO or a device, reserving and cutting a file's space, and flushing
// written data to the disk. One source file per platform implements them (file_system_posix.cpp
// here).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace kanvik {

/// Closes a C stream when its owner goes.
struct CloseFile {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

/// `fileName` opened for binary reading when it is a regular file (or a link to one). Anything
/// else (a folder, a FIFO, a device, a socket) is refused without waiting on it, so the call never
/// blocks. On refusal the handle is empty and `reason` holds why, in the system's words (kNotARegularFile
/// where it has none).
FileHandle OpenRegularFileForReading(const std::string& fileName, std::string& reason);

/// The bytes from where `file` stands to its end; nullopt when the system cannot tell.
std::optional<std::uint64_t> BytesLeftIn(std::FILE* file);

/// Makes the file system set aside room for the first `size` bytes of `file`, so that writing them
/// cannot run out of space; the file grows to `size` if it was shorter. 0 when the room is there,
/// otherwise the system's error number (ENOSPC for a full disk), and the file may have grown.
int ReserveFileSpace(std::FILE* file, std::uint64_t size);

/// Flushes `file` and cuts it (or lengthens it with zero bytes) to `size` bytes. False, with errno
/// set, on failure.
bool ResizeFile(std::FILE* file, std::uint64_t size);

/// Asks the system to put the data written to `file` on the disk, and what reading it back needs
/// (after std::fflush).
/// False, with errno set, when the system reports a failure.
bool SyncFileToDisk(std::FILE* file);

/// Makes a rename into `folder` durable. Best effort: some file systems cannot sync a folder, and
/// the file itself is already on the disk by then.
void SyncFolderToDisk(const std::filesystem::path& folder);

/// 0 when a new file may be made in `folder` (it may be written and searched), otherwise the
/// system's error number (EACCES, EROFS, ENOENT, ENOTDIR).
int FolderTakesNewFiles(const std::filesystem::path& folder);

/// The reason given for a name that is neither a file nor a folder (a FIFO, a device, a socket).
inline constexpr const char* kNotARegularFile = "Not a regular file";

/// The system's wording for an error number (e.g. "Permission denied"); "" for 0.
inline std::string SystemReason(int errorNumber) {
  return errorNumber == 0 ? std::string() : std::generic_category().message(errorNumber);
}

}  // namespace kanvik
