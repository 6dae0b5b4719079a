#pragma once

#include <cstdint>
#include <span>

namespace kanvik {

/// Checks that the bytes begin an enhanced metafile or a placeable Windows metafile (the two
/// are told apart by content, whatever the extension). Only the check matters: the program
/// discards metafiles. Throws Error "Metafile is not valid".
void CheckMetafile(std::span<const std::uint8_t> file);

}  // namespace kanvik
