#pragma once

#include <stdexcept>
#include <string>

namespace kanvik {

/// An error whose text is exactly what the user is shown.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A picture that is well formed but over the program's limits (kept apart from corrupt files).
class OverLimitError : public Error {
 public:
  using Error::Error;
};

/// Replaces the first "%s" of a message template with its argument.
std::string FormatMessage(const std::string& pattern, const std::string& argument);

}  // namespace kanvik
