#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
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

/// A chart `count` stitches wide, each stitch a thread of its own of another brand than the
/// range's, in distinct blues.
inline std::string ChartOfThreads(int count) {
  std::string items;
  std::string stitches;
  for (int i = 1; i <= count; ++i) {
    std::array<char, 16> colour{};
    std::snprintf(colour.data(), colour.size(), "%06X", i * 3);
    items += R"(<palette_item index=")" + std::to_string(i) + R"(" number="Other )" + std::to_string(i) +
             R"(" color=")" + colour.data() + R"("/>)";
    stitches += R"(<stitch x=")" + std::to_string(i - 1) + R"(" y="0" palindex=")" + std::to_string(i) + R"("/>)";
  }
  return R"(<chart><properties chartwidth=")" + std::to_string(count) + R"(" chartheight="1"/><palette>)" + items +
         "</palette><fullstitches>" + stitches + "</fullstitches></chart>";
}

}  // namespace kanvik::test
