#pragma once

#include <numbers>

namespace kanvik {

/// What the thread use depends on besides the stitches and their areas.
struct ThreadUseSettings {
  int fabricCount = 14;   // holes per inch: 6-40
  int strands = 2;        // strands stitched together: 1-6
  int wastePercent = 10;  // added on top of the model, for mistakes and unpicking: 0-100
};

constexpr int kMinFabricCount = 6;
constexpr int kMaxFabricCount = 40;
constexpr int kMinStrands = 1;
constexpr int kMaxStrands = 6;
constexpr int kMaxWastePercent = 100;

/// Single-strand length a skein holds: 8 m of 6 strands.
constexpr double kSkeinMetres = 48.0;

/// The model's lengths (docs/threads.md gives their sources).
/// Hole spacings a full cross takes of every strand: two diagonals and two hops behind
/// (2 sqrt 2 + 2), and the allowance for the passes through the cloth and the travel on the back.
constexpr double kBarePathSpacings = 2 * std::numbers::sqrt2 + 2;
constexpr double kClothAndTravelSpacings = 1.2;
/// A needleful: the length of each strand cut from the skein.
constexpr double kNeedlefulMetres = 0.45;
/// Each start and each end of a thread leaves this much of every strand under the stitches.
constexpr double kTailMetres = 0.03;
/// The end of each needleful that is held in the needle and trimmed off.
constexpr double kNeedleEndMetres = 0.05;

/// Stitches of one colour this near (their rows and their columns both this many apart or
/// fewer: at most three cells of cloth between them) are joined by thread carried on the back.
constexpr int kCarryCells = 4;

/// How one colour's stitches lie, as far as the thread is concerned.
struct StitchLayout {
  long stitches = 0;  ///< full crosses
  /// Separate runs of thread, each started and ended once: the areas (cells joined side to side)
  /// with those that lie within kCarryCells of one another joined.
  long starts = 0;
  /// The thread carried on the back between the areas of one run, in hole spacings (the
  /// distances between the centres of the cells it joins).
  double carriedSpacings = 0;
};

/// Metres of single strand for one colour's stitches: the stitches' path and the thread carried
/// between areas, a start and an end tail for every run of thread and for every change of
/// needleful inside one, and the needle's end of every needleful, all times the strands, with
/// the waste share on top.
/// Throws Error kRangeCheckError for settings outside the ranges above, a negative count or
/// carry, more starts than stitches, or stitches without a start.
double ThreadMetres(const StitchLayout& layout, const ThreadUseSettings& settings);
/// Skeins to buy for a length of single strand: whole skeins, rounded up.
int Skeins(double metres);
/// Throws Error kRangeCheckError for settings outside the ranges above.
void CheckThreadUse(const ThreadUseSettings& settings);

}  // namespace kanvik
