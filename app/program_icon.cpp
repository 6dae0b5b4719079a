/*
 * Builds the icon from a PNG in Qt's resource system.
 */
#include "app/program_icon.h"

#include <QString>

namespace kanvik {

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/icons/kanvik.png")); }

}  // namespace kanvik
