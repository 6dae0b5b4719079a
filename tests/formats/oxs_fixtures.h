#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace kanvik::test {

inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

inline std::string OxsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

/// A file of tests/formats/oxs_files, hand-made in the style of another writer.
inline std::vector<std::uint8_t> OxsFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(KANVIK_OXS_FILES) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kanvik::test
