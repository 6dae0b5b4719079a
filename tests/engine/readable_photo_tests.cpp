// Patterns made from real photos and drawings (tests/engine/pictures, see its README): their
// symbols measured as a stitcher meets them (the share of the cell edges between two colours
// whose symbols look alike), and the colour errors their threads are given.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "intake/intake.h"
#include "scheme/symbol_contrast.h"
#include "threads/pattern_threads.h"

namespace kanvik {
namespace {

const std::string kPictures = KANVIK_SYMBOL_PICTURES;

// The symbols in entry order with the blank where the pattern has it (on the cloth, or on an
// unused entry), as they were handed out before they were chosen to read.
SymbolAssignment InEntryOrder(const Pattern& pattern) {
  SymbolAssignment symbols;
  symbols.Exchange(kBlankSymbol, pattern.symbols.EntryShowing(kBlankSymbol));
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
      // Without the clean-up, lone stitches give the most contacts between colours.
      settings.minArea = 1;
      const Intake intake = TakeIn(kPictures + "/" + name, settings);
      const Pattern& pattern = intake.pattern;
      const double before = LookAlikeShare(pattern.model, InEntryOrder(pattern));
      const double after = LookAlikeShare(pattern.model, pattern.symbols);
      std::printf("%-20s %2d colours%s: look-alike edges %5.2f %% in entry order, %5.2f %% chosen\n", name, colours,
                  dither ? ", dithered" : "", 100 * before, 100 * after);
      EXPECT_LE(after, 0.01) << name << " at " << colours << " colours" << (dither ? ", dithered" : "");
      if (pattern.ClothEntry() >= 0) {
        EXPECT_EQ(pattern.symbols.SymbolNumber(pattern.ClothEntry()), kBlankSymbol);
      }
    }
  }
}

// The reduction hands on each thread's colour error as it worked it out while choosing: the one
// measured afresh over the pattern's cells against the picture at stitch size, to the bit,
// whatever the dithering, the clean-up and the re-fit changed.
TEST(ReducedThreads, ColourErrorsAreTheOnesMeasuredOverTheCells) {
  struct Case {
    const char* picture;
    int colours;
    int minArea;
    bool dither;
    bool cloth;
  };
  for (const Case& c : {Case{"coffee.jpg", 24, 1, false, true}, Case{"coffee.jpg", 12, 3, false, true},
                        Case{"chelsea.jpg", 32, 1, true, false}, Case{"park.png", 8, 3, true, true},
                        Case{"logo.png", 2, 1, false, false}}) {
    SCOPED_TRACE(std::string(c.picture) + " at " + std::to_string(c.colours));
    IntakeSettings settings;
    settings.colours = c.colours;
    settings.minArea = c.minArea;
    settings.dither = c.dither;
    if (!c.cloth) settings.cloth.reset();
    const Pattern pattern = TakeIn(kPictures + "/" + c.picture, settings).pattern;
    std::array<Colour, kPaletteSize> colours{};
    for (std::size_t e = 0; e < colours.size(); ++e)
      if (pattern.threads[e]) colours[e] = pattern.threads[e]->colour;
    const EntryErrors measured = ThreadErrors(pattern, colours);
    int named = 0;
    for (std::size_t e = 0; e < colours.size(); ++e) {
      if (!pattern.threads[e]) continue;
      ++named;
      EXPECT_EQ(pattern.threads[e]->deltaE, measured.ofMean[e]) << "entry " << e;
      EXPECT_EQ(pattern.threads[e]->stitchDeltaE, measured.perStitch[e]) << "entry " << e;
    }
    EXPECT_GE(named, std::min(c.colours, 2));
  }
}

// «!» flags a thread that lies far from the mean colour of its stitches, where a nearer thread
// could exist; the spread of the picture's colours inside an area does not flag it. At 24
// colours a photo has at most a quarter of its threads flagged (the mean per stitch, printed
// beside, is above 5 for most threads of a photo).
TEST(ReducedThreads, AtMostAQuarterOfAPhotosThreadsAreFlagged) {
  for (const char* name : {"astronaut.jpg", "coffee.jpg", "chelsea.jpg", "motorcycle_left.jpg", "rocket.jpg", "ihc.jpg"}) {
    IntakeSettings settings;
    settings.colours = 24;
    const Pattern pattern = TakeIn(kPictures + "/" + name, settings).pattern;
    int threads = 0;
    int flagged = 0;
    int farStitches = 0;
    for (const std::optional<PatternThread>& thread : pattern.threads) {
      if (!thread) continue;
      ++threads;
      flagged += std::round(thread->deltaE * 10) > 50 ? 1 : 0;
      farStitches += std::round(thread->stitchDeltaE * 10) > 50 ? 1 : 0;
    }
    std::printf("%-20s %2d threads: %2d flagged, %2d with a mean per stitch above 5\n", name, threads, flagged,
                farStitches);
    EXPECT_LE(4 * flagged, threads) << name;
  }
}

}  // namespace
}  // namespace kanvik
