#include "formats/file_save.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "formats/file_system.h"
#include "raster/error.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCannotCreate = "Cannot create file %s";

// Short and of fixed length, so that the longest name a folder takes can still be saved.
constexpr const char* kTemporaryPrefix = ".kanvik-";
constexpr int kTemporaryLetters = 8;
constexpr int kTemporaryAttempts = 100;

bool IsReadOnly(fs::perms permissions) {
  constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  return (permissions & kAnyWrite) == fs::perms::none;
}

std::string RandomLetters(std::mt19937& random) {
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string letters;
  for (int i = 0; i < kTemporaryLetters; ++i) letters += kLetters[pick(random)];
  return letters;
}

// A file being written, removed again unless it is kept.
class TemporaryFile {
 public:
  TemporaryFile(fs::path path, FileHandle file) : path_(std::move(path)), file_(std::move(file)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    file_.reset();
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }
  const fs::path& Path() const { return path_; }
  FileHandle& File() { return file_; }
  void Keep() { path_.clear(); }

 private:
  fs::path path_;
  FileHandle file_;
};

// A new file of a name no other file has, made in the same step as the name is taken (mode "x"),
// so two saves into one folder can never share it. Empty, with the system's error number in
// `error`, when the folder takes no new file.
std::optional<TemporaryFile> CreateTemporaryBeside(const fs::path& target, int& error) {
  std::random_device seed;
  std::mt19937 random(seed());
  error = EEXIST;
  for (int attempt = 0; attempt < kTemporaryAttempts && error == EEXIST; ++attempt) {
    fs::path candidate = target.parent_path() / (kTemporaryPrefix + RandomLetters(random));
    errno = 0;
    FileHandle file(std::fopen(candidate.string().c_str(), "wbx"));
    error = errno;
    if (file) return std::optional<TemporaryFile>(std::in_place, std::move(candidate), std::move(file));
  }
  return std::nullopt;
}

// Writes all bytes, flushes them to the disk and closes the file; the system's reason on failure.
void WriteToDisk(FileHandle& file, std::span<const std::uint8_t> bytes) {
  errno = 0;
  // An empty file (the scheme of an empty picture) may come with no buffer at all, which fwrite
  // must not be given.
  const bool written = (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size()) &&
                       std::fflush(file.get()) == 0 && SyncFileToDisk(file.get());
  const int writeErrno = errno;
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) throw Error(kStreamWriteError, SystemReason(written ? errno : writeErrno));
}

// Everything in `file` from where it stands (its start, just opened).
std::vector<std::uint8_t> ContentOf(std::FILE* file, const std::string& cannotCreate) {
  std::vector<std::uint8_t> content;
  std::array<std::uint8_t, 65536> chunk{};
  errno = 0;
  for (std::size_t got = 0; (got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;)
    content.insert(content.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  if (std::ferror(file)) throw Error(cannotCreate, SystemReason(errno));
  return content;
}

// `bytes` written from the start of `file`, which is then cut to their length and flushed to the
// disk. False, with errno set, on failure.
bool Overwrite(std::FILE* file, std::span<const std::uint8_t> bytes) {
  std::clearerr(file);
  return std::fseek(file, 0, SEEK_SET) == 0 &&
         (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) &&
         ResizeFile(file, bytes.size()) && SyncFileToDisk(file);
}

// The fallback where no temporary file can be made: the target itself is rewritten. Room for the
// whole new content is reserved before a byte changes, so a full disk refuses the save and leaves
// the old file whole. Should a write fail all the same, the old content, kept in memory, goes
// back: the room it needs is still the file's own, as the file is cut only once all is written.
void WriteInPlace(const fs::path& target, std::span<const std::uint8_t> bytes, const std::string& cannotCreate) {
  errno = 0;
  FileHandle file(std::fopen(target.string().c_str(), "r+b"));
  if (!file) throw Error(cannotCreate, SystemReason(errno));
  const std::vector<std::uint8_t> old = ContentOf(file.get(), cannotCreate);
  if (const int error = ReserveFileSpace(file.get(), bytes.size()); error != 0) {
    // A reservation that failed part-way may have lengthened the file.
    (void)ResizeFile(file.get(), old.size());
    throw Error(kStreamWriteError, SystemReason(error));
  }
  errno = 0;
  if (!Overwrite(file.get(), bytes)) {
    const int writeErrno = errno;
    (void)Overwrite(file.get(), old);
    throw Error(kStreamWriteError, SystemReason(writeErrno));
  }
  errno = 0;
  if (std::fclose(file.release()) != 0) throw Error(kStreamWriteError, SystemReason(errno));
}

// The file a save replaces: through a symbolic link the file it names, not the link.
struct SaveTarget {
  fs::path path;
  fs::file_status status;
  bool exists = false;
};

// The target of a save, refused as the save would refuse it when it is a folder, not a regular
// file, read-only or not to be opened for writing.
SaveTarget CheckedTarget(const std::string& fileName, const std::string& cannotCreate) {
  std::error_code ec;
  SaveTarget target{fs::path(fileName), {}, false};
  if (target.path.filename().empty()) throw Error(cannotCreate, SystemReason(EISDIR));
  if (fs::symlink_status(target.path, ec).type() == fs::file_type::symlink) {
    target.path = fs::weakly_canonical(target.path, ec);
    if (ec) throw Error(cannotCreate, ec.message());
  }
  // A missing file is no error here: status() reports it as not_found.
  target.status = fs::status(target.path, ec);
  target.exists = fs::exists(target.status);
  if (!target.exists) return target;
  if (fs::is_directory(target.status)) throw Error(cannotCreate, SystemReason(EISDIR));
  if (!fs::is_regular_file(target.status)) throw Error(cannotCreate, kNotARegularFile);
  if (IsReadOnly(target.status.permissions())) throw Error(cannotCreate, SystemReason(EACCES));
  // Opening for update changes nothing and fails where the file may not be written.
  errno = 0;
  if (!FileHandle(std::fopen(target.path.string().c_str(), "r+b"))) throw Error(cannotCreate, SystemReason(errno));
  return target;
}

}  // namespace

void CheckFileCanBeSaved(const std::string& fileName) {
  const std::string cannotCreate = FormatMessage(kCannotCreate, fileName);
  const SaveTarget target = CheckedTarget(fileName, cannotCreate);
  if (target.exists) return;
  const fs::path folder = target.path.has_parent_path() ? target.path.parent_path() : fs::path(".");
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (!fs::exists(status)) throw Error(cannotCreate, SystemReason(ec ? ec.value() : ENOENT));
  if (!fs::is_directory(status)) throw Error(cannotCreate, SystemReason(ENOTDIR));
  if (const int error = FolderTakesNewFiles(folder); error != 0) throw Error(cannotCreate, SystemReason(error));
}

void SaveFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes) {
  const std::string cannotCreate = FormatMessage(kCannotCreate, fileName);
  const auto [target, status, exists] = CheckedTarget(fileName, cannotCreate);

  int temporaryError = 0;
  std::optional<TemporaryFile> temporary = CreateTemporaryBeside(target, temporaryError);
  if (!temporary) {
    if (!exists) throw Error(cannotCreate, SystemReason(temporaryError));
    WriteInPlace(target, bytes, cannotCreate);
    return;
  }
  WriteToDisk(temporary->File(), bytes);

  std::error_code ec;
  if (exists) fs::permissions(temporary->Path(), status.permissions(), ec);
  fs::rename(temporary->Path(), target, ec);
  if (ec) throw Error(cannotCreate, ec.message());
  temporary->Keep();
  SyncFolderToDisk(target.parent_path());
}

}  // namespace kanvik
