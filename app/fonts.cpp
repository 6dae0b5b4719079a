#include "app/fonts.h"

#include <QStringList>

namespace kanvik {

QFont DesignFont(int pixelHeight) {
  QFont font;
  // Helvetica's metric clones come closest to the bitmap font's shapes and widths.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arial"), QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  return font;
}

}  // namespace kanvik
