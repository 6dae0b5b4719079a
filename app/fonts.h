#pragma once

#include <QFont>
#include <QStringList>

namespace kanvik {

/// The window's sans font at a height in pixels: "MS Sans Serif" where it exists, otherwise
/// the nearest sans font the system has, at the same pixel height.
QFont WindowFont(int pixelHeight);

/// `font` itself when each of `lines` fits within `width` pixels; otherwise the same font
/// narrowed, at the same height, just enough that each does. A fallback font wider than MS Sans
/// Serif would otherwise wrap lines laid out for it and leave stray one-word rows.
QFont NarrowedToFit(QFont font, const QStringList& lines, int width);

}  // namespace kanvik
