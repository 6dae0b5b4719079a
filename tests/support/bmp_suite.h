#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kanvik::test {

/// The BMP suite's folder: the environment's KANVIK_BMPSUITE_DIR when set, otherwise the folder
/// configured at build time (CMake option KANVIK_BMPSUITE_DIR, by default ../shared/bmpsuite).
std::filesystem::path BmpSuiteFolder();

/// Where the suite was looked for and how to point elsewhere, when it is not there; "" when it is.
std::string BmpSuiteMissing();

/// Tests that read the BMP suite. Where it is missing they are skipped with a message saying
/// where it was looked for, except under CI=true, where they fail: CI must run them.
class BmpSuiteTest : public testing::Test {
 protected:
  void SetUp() override;
};

}  // namespace kanvik::test
