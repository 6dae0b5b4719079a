// Replays inputs through a fuzz entry point without libFuzzer, so that CTest runs the seed
// corpus and the crash files as ordinary tests: every file named, and every file under every
// folder named, in name order. A finding aborts, after the name of the input was printed.
// "--bmpsuite FOLDER" names the BMP suite's g, q and b folders, the environment's
// KANVIK_BMPSUITE_DIR overriding FOLDER. The suite lives outside the repository: where it is
// missing the replay is skipped (exit 77) with a message, except under CI=true, where it fails.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsUnder(const fs::path& path) {
  if (!fs::is_directory(path)) return {path};
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::vector<std::uint8_t> ContentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr int kSkipped = 77;  // CTest's SKIP_RETURN_CODE for these tests

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

fs::path SuiteFolder(const char* configured) {
  const char* chosen = std::getenv("KANVIK_BMPSUITE_DIR");
  return chosen != nullptr && *chosen != '\0' ? fs::path(chosen) : fs::path(configured);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> named;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--bmpsuite" || i + 1 == argc) {
      named.emplace_back(argv[i]);
      continue;
    }
    const fs::path suite = SuiteFolder(argv[++i]);
    for (const char* folder : {"g", "q", "b"}) named.push_back(suite / folder);
    if (!fs::is_directory(suite / "g")) {
      std::cerr << "the BMP suite is not at " << suite.string()
                << " (point the environment variable or the CMake option KANVIK_BMPSUITE_DIR at its folder)\n";
      if (UnderCi()) return 2;
      return kSkipped;
    }
  }
  std::size_t replayed = 0;
  for (const fs::path& path : named) {
    if (!fs::exists(path)) {
      std::cerr << "no such file or folder: " << path.string() << "\n";
      return 2;
    }
    for (const fs::path& input : InputsUnder(path)) {
      std::cout << input.string() << std::endl;  // flushed: a crash must not swallow the name
      const std::vector<std::uint8_t> bytes = ContentOf(input);
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  if (replayed == 0) {
    std::cerr << "nothing to replay\n";
    return 2;
  }
  std::cout << replayed << " inputs replayed\n";
  return 0;
}
