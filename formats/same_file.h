#pragma once

#include <string>

namespace kanvik {

/// True when the two names lead to one file: the same file where both exist (hard links and
/// symbolic links included), otherwise the same absolute path once "." and ".." and the
/// symbolic links of its existing folders are resolved. Both shells ask it before one output
/// replaces another or the picture.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace kanvik
