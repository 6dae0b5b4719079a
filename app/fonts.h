#pragma once

#include <QFont>

namespace kanvik {

/// The window's sans font at a height in pixels: "MS Sans Serif" where it exists, otherwise
/// the nearest sans font the system has, at the same pixel height.
QFont DesignFont(int pixelHeight);

}  // namespace kanvik
