#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/outputs.h"
#include "intake/intake.h"

namespace kanvik::cli {

/// One file to write: which output, and its name as given or the default.
struct RequestedOutput {
  OutputKind kind;
  std::string file;
  std::string role;  // how messages name it: "--pdf", or "the scheme (default name)"
};

/// What the user asked kanvik-cli to do, every value checked and every default filled in.
struct Options {
  std::string picture;
  bool contrastSymbols = false;            // symbols given to read, before the swaps
  std::vector<std::pair<int, int>> swaps;  // in the order given
  /// Threads chosen by hand: palette entry and index into the thread range, in the order given.
  std::vector<std::pair<int, int>> threads;
  std::optional<int> outline;
  /// The files to write, in the order of the output table; the scheme and the table under
  /// their default names when no output is named.
  std::vector<RequestedOutput> outputs;
  OutputSettings output;  // thread use, paper and colour for the outputs
  IntakeSettings intake;  // size in stitches, reduction to threads, the stash
  std::string stash;      // the stash list's file name, or empty
  /// The pattern's title, author and copyright line where given; the title is otherwise the
  /// picture's file name, the others empty.
  std::optional<std::string> title;
  std::optional<std::string> author;
  std::optional<std::string> copyright;
};

/// The parsed command line: the usage, the version, or a job.
struct CommandLine {
  bool help = false;
  bool version = false;
  Options options;
};

/// Bad usage (exit 2): the text says what is wrong, in one line; a pointer to --help follows it.
class UsageError {
 public:
  explicit UsageError(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

/// The usage text shown by --help.
const std::string& UsageText();

/// Parses argv. Throws UsageError for an unknown option, a missing, repeated or invalid value,
/// no picture or more than one, an option that has no effect on its own, and for outputs that
/// are the same file as the picture or as each other.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace kanvik::cli
