#pragma once

#include <span>
#include <vector>

#include "raster/colour.h"
#include "threads/colour_science.h"

namespace kanvik {

/// The thread nearest to a colour: its index in the table searched, and the CIEDE2000 difference.
struct ThreadMatch {
  int thread = -1;
  double deltaE = 0;
};

/// Finds, among a fixed list of candidate colours, the one nearest to a colour by CIEDE2000; a
/// tie goes to the candidate listed first. The candidates are kept sorted by lightness: a search
/// takes the nearest in plain Lab distance as a first guess, looks only at candidates close enough
/// in lightness to beat it, and gives the full formula only to those two lower bounds of CIEDE2000
/// do not rule out.
class ThreadMatcher {
 public:
  explicit ThreadMatcher(std::span<const Lab> candidates);

  /// The nearest candidate (index in the list given), or thread -1 when the list was empty.
  ThreadMatch Nearest(const Lab& colour) const;

 private:
  struct Candidate {
    Lab lab;
    int index;
  };
  std::vector<Candidate> byLightness_;
};

/// The CIELAB values of DmcThreads(), in table order: those of DmcRange(), worked out once.
std::span<const Lab> DmcThreadLabs();

/// The DMC thread nearest to a colour (index into DmcThreads()), as DmcRange().Nearest gives it.
ThreadMatch NearestThread(Colour colour);

}  // namespace kanvik
