#pragma once

#include <span>
#include <string_view>

#include "raster/colour.h"

namespace kanvik {

/// One thread of a maker's range: its number as the maker writes it, its name and its colour.
struct Thread {
  std::string_view number;  // "310", "B5200", "Ecru", "01"
  std::string_view name;
  Colour colour;
};

/// DMC six-strand embroidery floss, built into the program in the table's order: B5200, White
/// and Ecru, then 01-35, then 150-3866. The colours are sRGB screen approximations.
std::span<const Thread> DmcThreads();

}  // namespace kanvik
