// kanvik-cli: the program's main job without a window: open a picture, swap symbols, outline,
// and save the scheme, the table and, on request, the thread list, preview and PDF pattern.
#include <iostream>

#include "cli/command_line.h"
#include "cli/job.h"
#include "kanvik_version.h"
#include "raster/error.h"
#include "scheme/exit_codes.h"
#include "scheme/picture_model.h"

namespace {

using kanvik::kExitDone;
using kanvik::kExitFailure;
using kanvik::kExitTooManyColours;
using kanvik::kExitUsage;

int Run(int argc, const char* const* argv) {
  const kanvik::cli::CommandLine line = kanvik::cli::ParseCommandLine(argc, argv);
  if (line.help) {
    std::cout << kanvik::cli::UsageText();
  } else if (line.version) {
    std::cout << "kanvik-cli " << KANVIK_VERSION << "\n";
  } else {
    std::cout << kanvik::cli::RunJob(line.options) << "\n";
  }
  return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const kanvik::cli::UsageError& error) {
    std::cerr << "kanvik-cli: " << error.Text() << "\nTry 'kanvik-cli --help' for more.\n";
    return kExitUsage;
  } catch (const kanvik::TooManyColoursError& error) {
    // The refusal's message stays whole on its own line; the way out follows it.
    std::cerr << error.what() << "\nUse --colours N (1 to 32) to reduce it to N thread colours.\n";
    return kExitTooManyColours;
  } catch (const kanvik::cli::FileError& error) {
    // The file as named on the command line, the error's message, then the system's own reason
    // on a line of its own.
    std::cerr << "kanvik-cli: " << error.File() << ": " << error.what() << "\n";
    if (!error.SystemReason().empty()) std::cerr << error.SystemReason() << "\n";
    return kExitFailure;
  } catch (const kanvik::Error& error) {
    std::cerr << "kanvik-cli: " << error.what() << "\n";
    if (!error.SystemReason().empty()) std::cerr << error.SystemReason() << "\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    std::cerr << "kanvik-cli: " << error.what() << "\n";
    return kExitFailure;
  }
}
