/*
 * Mounts a tmpfs with the given options for the object's lifetime; a failed mount only leaves
 * mounted_ false, and the destructor then unmounts nothing.
 */
#include "support/small_disk.h"

#include <cstdlib>
#include <utility>

namespace kanvik::test {

SmallDisk::SmallDisk(std::filesystem::path mountPoint, const std::string& options)
    : mountPoint_(std::move(mountPoint)) {
  std::filesystem::create_directories(mountPoint_);
  const std::string mount = "mount -t tmpfs -o " + options + " kanvik-test '" + mountPoint_.string() + "' 2>/dev/null";
  mounted_ = std::system(mount.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  if (mounted_) (void)std::system(("umount '" + mountPoint_.string() + "'").c_str());
}

}  // namespace kanvik::test
