#pragma once

#include <string>
#include <string_view>

#include "formats/oxs.h"
#include "scheme/pattern.h"

namespace kanvik {

/// The pattern as the window shows it now, as an OXS chart: its size, title, author and
/// copyright line, the cloth's colour, one thread per entry that is stitched (in entry order, with
/// the symbol it shows after the swaps as U+E000 + its number), and one full stitch per cell that
/// is not the cloth's. `fabricCount` is the cloth's stitches per inch, `strands` those stitched
/// together.
OxsChart OxsChartOf(const Pattern& pattern, int fabricCount, int strands);

/// True for a file name ending in ".oxs", in any letter case.
bool IsOxsFileName(std::string_view fileName);

/// Reads an OXS file: the file read as a picture file is (only a regular file; Error "Cannot
/// open file %s" otherwise), then ReadOxs.
OxsRead LoadOxsFile(const std::string& fileName);

}  // namespace kanvik
