#pragma once

#include <string>
#include <utility>

#include "cli/command_line.h"
#include "raster/error.h"

namespace kanvik::cli {

/// A failure to read or write one of the job's files: the error's message and reason, and the
/// file as the command line named it, which the tool's message starts with.
class FileError : public Error {
 public:
  FileError(std::string file, const Error& error) : Error(error.what(), error.SystemReason()), file_(std::move(file)) {}
  const std::string& File() const { return file_; }

 private:
  std::string file_;
};

/// Runs the whole job: the picture read, sized and reduced as asked, the swaps and the outline
/// pass, then every output written. Returns the summary line (without its newline). What an
/// OXS pattern held that could not be kept is said in one line on standard error.
/// Every output's name is checked before anything is read, and every output made before the
/// first is written, so that a bad name or a failed output leaves no file written.
/// Throws the program's errors (kanvik::Error and its kinds) with the message the user sees; a
/// failure with the picture, the stash or an output as FileError naming it, but the refusal of
/// a 33rd colour as it is.
std::string RunJob(const Options& options);

}  // namespace kanvik::cli
