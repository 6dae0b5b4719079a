#pragma once

#include <filesystem>
#include <string>

namespace kanvik::test {

/// A new, empty folder for the running test under the system's temporary folder, named after
/// `prefix`, the process id and the test, so that two build trees running the same tests at once
/// keep apart; whatever a crashed run left there is removed first. The test removes it itself.
std::filesystem::path MakeScratchFolder(const std::string& prefix);

}  // namespace kanvik::test
