// The symbols of patterns made from real photos and drawings (tests/engine/pictures, see its
// README), measured as a stitcher meets them: the share of the cell edges between two colours
// whose symbols look alike.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "intake/intake.h"
#include "scheme/symbol_contrast.h"

namespace kanvik {
namespace {

const std::string kPictures = KANVIK_SYMBOL_PICTURES;

// The symbols in entry order with the blank given to the cloth, as they were handed out before
// they were chosen to read.
SymbolAssignment InEntryOrder(const Pattern& pattern) {
  SymbolAssignment symbols;
  symbols.Exchange(kBlankSymbol, pattern.ClothEntry());
  return symbols;
}

TEST(ReadableSymbols, LookAlikesTouchOnAtMostOnePercentOfTheEdgesBetweenColours) {
  const char* const pictures[] = {"astronaut.jpg", "coffee.jpg",    "chelsea.jpg", "motorcycle_left.jpg",
                                  "rocket.jpg",    "ihc.jpg",       "logo.png",    "debian-logo.png",
                                  "python3.png",   "park.png",      "saturn.png",  "balloons.png",
                                  "robot.png",     "feast.png"};
  struct Reduction {
    int colours;
    bool dither;
  };
  for (const auto [colours, dither] : {Reduction{12, false}, Reduction{24, false}, Reduction{32, false},
                                       Reduction{24, true}}) {
    for (const char* name : pictures) {
      IntakeSettings settings;
      settings.colours = colours;
      settings.dither = dither;
      const Intake intake = TakeIn(kPictures + "/" + name, settings);
      const Pattern& pattern = intake.pattern;
      const double before = LookAlikeShare(pattern.model, InEntryOrder(pattern));
      const double after = LookAlikeShare(pattern.model, pattern.symbols);
      std::printf("%-20s %2d colours%s: look-alike edges %5.2f %% in entry order, %5.2f %% chosen\n", name, colours,
                  dither ? ", dithered" : "", 100 * before, 100 * after);
      EXPECT_LE(after, 0.01) << name << " at " << colours << " colours" << (dither ? ", dithered" : "");
      EXPECT_NE(pattern.symbols.SymbolNumber(pattern.ClothEntry()), -1);
    }
  }
}

}  // namespace
}  // namespace kanvik
