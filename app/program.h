#pragma once

#include <QStringList>

class QApplication;

namespace kanvik {

/// Application-wide settings made once before any window: the program's icon, and Qt's own
/// texts (file dialogs, their buttons) in Russian, as the window is, whatever the locale.
void SetUpApplication(QApplication& application);

/// Creates and shows the main window, then the hidden About window, runs the event loop and
/// returns the exit code: 0 once the main window is closed, 1 after a picture of more than
/// 32 colours. The About window is destroyed before the main window. A picture named in
/// `arguments` (the command line after the program's name) is opened first, as if chosen in
/// the open dialog; more than one argument is refused with the usage line and exit code 2.
int RunProgram(const QStringList& arguments = {});

}  // namespace kanvik
