#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "formats/file_system.h"

namespace kanvik {
namespace {

// Closes a descriptor that has not been handed to a stream.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Why a file of this mode is not read, or "" for a regular file.
std::string RefusalOf(mode_t mode) {
  if (S_ISREG(mode)) return {};
  return S_ISDIR(mode) ? SystemReason(EISDIR) : kNotARegularFile;
}

}  // namespace

FileHandle OpenRegularFileForReading(const std::string& fileName, std::string& reason) {
  // Anything but a regular file is refused before it is opened at all (opening some devices
  // acts on them). O_NONBLOCK then keeps the open from waiting should the name have become a
  // FIFO in between, and the type is checked again on the very file opened.
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) {
    reason = SystemReason(errno);
    return nullptr;
  }
  reason = RefusalOf(info.st_mode);
  if (!reason.empty()) return nullptr;
  Descriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0) {
    reason = SystemReason(errno);
    return nullptr;
  }
  reason = RefusalOf(info.st_mode);
  if (!reason.empty()) return nullptr;
  // A regular file never blocks; reads go back to the ordinary blocking kind.
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    reason = SystemReason(errno);
    return nullptr;
  }
  FileHandle file(::fdopen(fd.Get(), "rb"));
  if (!file) {
    reason = SystemReason(errno);
    return nullptr;
  }
  fd.Release();
  return file;
}

int ReserveFileSpace(std::FILE* file, std::uint64_t size) {
  // posix_fallocate refuses an empty range, and no room is needed for nothing.
  if (size == 0) return 0;
  if (size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return EFBIG;
  return ::posix_fallocate(::fileno(file), 0, static_cast<off_t>(size));
}

bool ResizeFile(std::FILE* file, std::uint64_t size) {
  if (size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    errno = EFBIG;
    return false;
  }
  return std::fflush(file) == 0 && ::ftruncate(::fileno(file), static_cast<off_t>(size)) == 0;
}

std::optional<std::uint64_t> BytesLeftIn(std::FILE* file) {
  struct stat status{};
  const long at = std::ftell(file);
  if (::fstat(::fileno(file), &status) != 0 || at < 0 || status.st_size < at) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size - at);
}

// The data and what reading it back needs (its size); the file's times need not reach the disk
// before the rename that publishes it.
bool SyncFileToDisk(std::FILE* file) { return ::fdatasync(::fileno(file)) == 0; }

void SyncFolderToDisk(const std::filesystem::path& folder) {
  const Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) (void)::fsync(fd.Get());
}

int FolderTakesNewFiles(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

}  // namespace kanvik
