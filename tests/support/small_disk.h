#pragma once

#include <filesystem>
#include <string>

namespace kanvik::test {

/// A tmpfs of the given mount options (say "size=64k,nr_inodes=2": 64 KiB and room for one file
/// beside its root folder) mounted on `mountPoint`, which is made if missing, and unmounted when
/// the object goes. Only root can mount one; elsewhere Mounted() is false.
class SmallDisk {
 public:
  SmallDisk(std::filesystem::path mountPoint, const std::string& options);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  [[nodiscard]] bool Mounted() const { return mounted_; }
  [[nodiscard]] const std::filesystem::path& Path() const { return mountPoint_; }

 private:
  std::filesystem::path mountPoint_;
  bool mounted_ = false;
};

}  // namespace kanvik::test
