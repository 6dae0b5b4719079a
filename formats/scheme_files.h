#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scheme/engine.h"

namespace kanvik {

/// The engine's scheme as a 1-bit BMP file (no bytes when the scheme has no pixels).
std::vector<std::uint8_t> SchemeFile(const Engine& engine);
/// The engine's table as a 24-bit BMP file.
std::vector<std::uint8_t> TableFile(const Engine& engine);
/// Writes the scheme file, replacing an existing file only once it is completely written.
void SaveScheme(const Engine& engine, const std::string& fileName);
/// Writes the table file the same way.
void SaveTable(const Engine& engine, const std::string& fileName);

}  // namespace kanvik
