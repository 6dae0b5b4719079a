#pragma once

#include <QIcon>

namespace kanvik {

/// The program's 32 x 32 icon, shared by both windows.
QIcon ProgramIcon();

}  // namespace kanvik
