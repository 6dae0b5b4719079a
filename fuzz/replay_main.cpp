// Replays inputs through a fuzz entry point without libFuzzer, so that CTest runs the seed
// corpus and the crash files as ordinary tests: every file named, and every file under every
// folder named, in name order. A finding aborts, after the name of the input was printed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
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

}  // namespace

int main(int argc, char** argv) {
  std::size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path named(argv[i]);
    if (!fs::exists(named)) {
      std::cerr << "no such file or folder: " << named.string() << "\n";
      return 2;
    }
    for (const fs::path& input : InputsUnder(named)) {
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
