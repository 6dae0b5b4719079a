#pragma once

#include <QString>

namespace kanvik {

/// The About window's text: how to use the program, where new versions come from, and the
/// closing words on warranty. Every line ends with a line break.
QString HelpText();

}  // namespace kanvik
