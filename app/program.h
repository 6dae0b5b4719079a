#pragma once

#include <QStringList>
#include <optional>

class QApplication;

namespace kanvik {

/// `kanvik --help` and `kanvik --version`, answered on standard output before Qt is started, so
/// that they need no display: the exit code (0) when either comes before any "--" in `argv`,
/// nothing otherwise.
std::optional<int> AnswerWithoutWindow(int argc, const char* const* argv);

/// Application-wide settings made once before any window: the program's icon, and Qt's own
/// texts (file dialogs, their buttons) in Russian, as the window is, whatever the locale.
void SetUpApplication(QApplication& application);

/// Creates and shows the main window, then the hidden About window, runs the event loop and
/// returns the exit code: 0 once the main window is closed, 1 after a picture of more than
/// 32 colours. The About window is destroyed before the main window. A picture named in
/// `given` (the command line after the program's name, a first "--" passed over) is opened
/// first, as if chosen in the open dialog; more than one is refused with a line saying so, a
/// pointer to --help and exit code 2.
int RunProgram(const QStringList& given = {});

}  // namespace kanvik
