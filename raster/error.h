#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace kanvik {

/// An error whose text is exactly what the user is shown, with the reason the system gave where there is one.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  /// `systemReason` is the operating system's own wording (e.g. "Permission denied"); empty when none.
  Error(const std::string& message, std::string systemReason)
      : std::runtime_error(message), systemReason_(std::move(systemReason)) {}

  /// The system's reason for the failure, or an empty string; `what()` stays the message the user sees, alone.
  [[nodiscard]] const std::string& SystemReason() const noexcept { return systemReason_; }

 private:
  std::string systemReason_;
};

/// A picture that is well formed but over the program's limits (kept apart from corrupt files).
class OverLimitError : public Error {
 public:
  using Error::Error;
};

/// The messages thrown from more than one place: a value outside the range an operation takes, and
/// writing that failed part-way.
inline constexpr const char* kRangeCheckError = "Range check error";
inline constexpr const char* kStreamWriteError = "Stream write error";

/// Replaces the first "%s" of a message template with its argument.
std::string FormatMessage(const std::string& pattern, const std::string& argument);

}  // namespace kanvik
