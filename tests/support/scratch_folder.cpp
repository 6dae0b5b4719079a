/*
 * Builds a folder name from the prefix, process id and running test, then empties and recreates
 * that folder.
 */
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

namespace kanvik::test {

std::filesystem::path MakeScratchFolder(const std::string& prefix) {
  // Null outside a running test, so this may be called only while one runs.
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::replace(name.begin(), name.end(), '/', '-');  // a parameterised test's name holds one
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace kanvik::test
