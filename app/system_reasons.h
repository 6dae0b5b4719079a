#pragma once

#include <QString>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "raster/error.h"

namespace kanvik {

/// The system's reason for a failure (its English wording, as kanvik::Error::SystemReason
/// holds it) in Russian; a reason the table does not know is given as it is.
QString RussianReason(const std::string& reason);

/// What the error box adds under the message of a failure with this file: the file's name and
/// the system's reason in Russian, on lines of their own; the name alone when the system gave no
/// reason ("Stream read error"), and nothing for a failure that is not the program's Error.
QString FailureDetails(const std::exception& error, const QString& fileName);

/// A failure of work on a named file: the error's message, as the box shows it, and its details.
class FileFailure : public std::runtime_error {
 public:
  FileFailure(const std::exception& error, const QString& fileName)
      : std::runtime_error(error.what()), details_(FailureDetails(error, fileName)) {}
  const QString& Details() const { return details_; }

 private:
  QString details_;
};

/// Runs work on the file; an Error it throws leaves as a FileFailure naming the file.
template <typename Work>
void ForFile(const QString& fileName, Work&& work) {
  try {
    std::forward<Work>(work)();
  } catch (const Error& error) {
    throw FileFailure(error, fileName);
  }
}

}  // namespace kanvik
