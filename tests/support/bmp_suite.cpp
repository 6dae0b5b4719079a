/*
 * Finds the BMP suite and decides whether its tests run: SetUp asks BmpSuiteMissing, which looks
 * for one known file in BmpSuiteFolder, and an empty answer lets the test go on.
 */
#include "support/bmp_suite.h"

#include <cstdlib>
#include <string_view>

namespace kanvik::test {

namespace fs = std::filesystem;

fs::path BmpSuiteFolder() {
  const char* chosen = std::getenv("KANVIK_BMPSUITE_DIR");
  return {chosen != nullptr && *chosen != '\0' ? chosen : KANVIK_BMPSUITE_DIR};
}

std::string BmpSuiteMissing() {
  const fs::path folder = BmpSuiteFolder();
  // With an error code the check does not throw; a folder that cannot be read counts as missing.
  std::error_code ignored;
  if (fs::is_regular_file(folder / "reference-pixels.tsv", ignored)) return {};
  return "the BMP suite is not at " + folder.string() +
         " (point the environment variable or the CMake option KANVIK_BMPSUITE_DIR at its folder)";
}

void BmpSuiteTest::SetUp() {
  const std::string missing = BmpSuiteMissing();
  if (missing.empty()) return;
  const char* ci = std::getenv("CI");
  if (ci != nullptr && std::string_view(ci) == "true") {
    GTEST_FAIL() << missing << "; under CI=true the suite's tests must run";
  }
  GTEST_SKIP() << missing;
}

}  // namespace kanvik::test
