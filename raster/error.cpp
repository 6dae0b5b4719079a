/*
 * Fills message templates by text search; a pattern without "%s" comes back unchanged.
 */
#include "raster/error.h"

namespace kanvik {

std::string FormatMessage(const std::string& pattern, const std::string& argument) {
  std::string text = pattern;
  if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace kanvik
