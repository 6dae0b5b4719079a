#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "threads/thread_use.h"

namespace kanvik::cli {

/// What the user asked kanvik-cli to do, every value checked and every default filled in.
struct Options {
  std::string picture;
  std::vector<std::pair<int, int>> swaps;  // in the order given
  std::optional<int> outline;
  std::string scheme;  // given or the default name
  std::string table;   // given or the default name

  // Further outputs; an empty name means not asked for.
  std::string legend;
  std::string preview;
  std::string pdf;
  std::string look;
  int lookScale = 0;  // pixels a stitch of the look, filled in
  bool letterPaper = false;
  double clothMargin = 0;  // centimetres of cloth beyond the design on each side, filled in
  bool pdfColour = false;
  ThreadUseSettings use;  // fabric count, strands and waste for the legend and the PDF

  // Sizing and colour reduction; 0 means not given.
  int width = 0;
  int height = 0;
  int colours = 0;
  int minArea = 1;
  bool dither = false;
};

/// The parsed command line: the usage, the version, or a job.
struct CommandLine {
  bool help = false;
  bool version = false;
  Options options;
};

/// Bad usage (exit 2): the text says what is wrong; the usage is shown after it.
class UsageError {
 public:
  explicit UsageError(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

/// The usage text shown by --help and after every usage error.
const char* UsageText();

/// Parses argv. Throws UsageError for an unknown option, a missing, repeated or invalid value,
/// no picture or more than one, an option that has no effect on its own, and for outputs that
/// are the same file as the picture or as each other.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace kanvik::cli
