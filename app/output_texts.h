#pragma once

#include <QString>
#include <string_view>

#include "chart/outputs.h"

namespace kanvik {

/// What the window says of an output: its save dialog's caption (the menu item adds an
/// ellipsis) and what follows the picture's name in the name the dialog proposes.
struct OutputTexts {
  QString title;
  QString nameEnding;
};

/// The window's texts for an output of the output table.
OutputTexts TextsOf(OutputKind kind);

/// A plain ASCII text of the output table as a QString.
inline QString Latin(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kanvik
