#pragma once

#include <string>

#include "cli/command_line.h"

namespace kanvik::cli {

/// Runs the whole job: the picture read, sized and reduced as asked, the swaps and the outline
/// pass, then every output written. Returns the summary line (without its newline). What an
/// OXS pattern held that could not be kept is said in one line on standard error.
/// Throws the program's errors (kanvik::Error and its kinds) with the message the user sees.
std::string RunJob(const Options& options);

}  // namespace kanvik::cli
