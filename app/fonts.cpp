#include "app/fonts.h"

#include <QFontMetrics>
#include <algorithm>

namespace kanvik {
namespace {

// Narrower than this the letters run together; a line that still does not fit wraps.
constexpr int kNarrowestStretch = 50;

int WidestLine(const QFont& font, const QStringList& lines) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

}  // namespace

QFont WindowFont(int pixelHeight) {
  QFont font;
  // Helvetica's metric clones come closest to the bitmap font's shapes and widths.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arial"), QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  return font;
}

QFont NarrowedToFit(QFont font, const QStringList& lines, int width) {
  if (WidestLine(font, lines) <= width) return font;
  // Qt picks a condensed face where the family has one and scales the glyphs otherwise.
  for (int stretch = QFont::Unstretched - 1; stretch > kNarrowestStretch; --stretch) {
    font.setStretch(stretch);
    if (WidestLine(font, lines) <= width) return font;
  }
  font.setStretch(kNarrowestStretch);
  return font;
}

}  // namespace kanvik
