#pragma once

#include <QStringList>

namespace kanvik::test {

/// The first argument that makes the test program run the real program instead of the tests.
inline constexpr const char* kProgramChildFlag = "--run-program-and-open";

/// Runs the program as kanvik does, opens argv[2] through the real dialog, answers the next
/// message box with the key named by argv[3] ("Return" or "Escape"), and prints what it saw:
/// one line per modal window, then one line per window destroyed. Returns the program's
/// exit code.
int RunProgramChild(int argc, char** argv);

/// The arguments that make the test program a child running the program.
QStringList ProgramChildArguments(const QString& pictureFile, const QString& key);

}  // namespace kanvik::test
