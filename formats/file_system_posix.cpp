#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

FileHandle OpenRegularFileForReading(const std::string& fileName, std::string& reason) {
  // O_NONBLOCK keeps the open itself from waiting for a FIFO's writer or a device; the type is
  // then checked on the very file opened, so no swap of names in between can slip past.
  Descriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0) {
    reason = SystemReason(errno);
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    reason = SystemReason(errno);
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = S_ISDIR(info.st_mode) ? SystemReason(EISDIR) : "Not a regular file";
    return nullptr;
  }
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

bool SyncFileToDisk(std::FILE* file) { return ::fsync(::fileno(file)) == 0; }

void SyncFolderToDisk(const std::filesystem::path& folder) {
  const Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) (void)::fsync(fd.Get());
}

}  // namespace kanvik
