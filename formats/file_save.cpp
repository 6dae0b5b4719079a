#include "formats/file_save.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "raster/error.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCannotCreate = "Cannot create file %s";
constexpr const char* kWriteError = "Stream write error";

bool IsReadOnly(fs::perms permissions) {
  constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  return (permissions & kAnyWrite) == fs::perms::none;
}

// A name in the target's folder that no file has yet.
fs::path FreshTemporaryName(const fs::path& target) {
  std::random_device seed;
  std::mt19937 random(seed());
  const fs::path folder = target.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a chain of string '+'.
    std::string name = ".";
    name += target.filename().string();
    name += ".saving-";
    name += std::to_string(random() % 1000000);
    fs::path candidate = folder / name;
    std::error_code ec;
    if (!fs::exists(candidate, ec) && !ec) return candidate;
  }
  return {};
}

class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }
  const fs::path& Path() const { return path_; }
  void Keep() { path_.clear(); }

 private:
  fs::path path_;
};

}  // namespace

void SaveFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes) {
  const std::string cannotCreate = FormatMessage(kCannotCreate, fileName);
  std::error_code ec;
  fs::path target(fileName);
  if (target.filename().empty()) throw Error(cannotCreate);
  // Through a symbolic link the file it names is replaced, not the link.
  if (fs::symlink_status(target, ec).type() == fs::file_type::symlink) {
    target = fs::weakly_canonical(target, ec);
    if (ec) throw Error(cannotCreate);
  }

  // A missing file is no error here: status() reports it as not_found.
  const fs::file_status status = fs::status(target, ec);
  const bool exists = fs::exists(status);
  if (exists) {
    if (!fs::is_regular_file(status) || IsReadOnly(status.permissions())) throw Error(cannotCreate);
    // Opening for appending changes nothing and fails where the file may not be written.
    std::ofstream probe(target, std::ios::binary | std::ios::app);
    if (!probe) throw Error(cannotCreate);
  }

  const fs::path temporaryName = FreshTemporaryName(target);
  if (temporaryName.empty()) throw Error(cannotCreate);
  std::ofstream out(temporaryName, std::ios::binary | std::ios::trunc);
  if (!out) throw Error(cannotCreate);
  TemporaryFile temporary(temporaryName);

  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  out.close();
  if (!out) throw Error(kWriteError);

  if (exists) fs::permissions(temporary.Path(), status.permissions(), ec);
  fs::rename(temporary.Path(), target, ec);
  if (ec) throw Error(cannotCreate);
  temporary.Keep();
}

}  // namespace kanvik
