#pragma once

namespace kanvik {

/// What the thread use depends on besides the stitch count.
struct ThreadUseSettings {
  int fabricCount = 14;   // holes per inch: 6-40
  int strands = 2;        // strands stitched together: 1-6
  int wastePercent = 20;  // added for starts, ends and travel: 0-100
};

constexpr int kMinFabricCount = 6;
constexpr int kMaxFabricCount = 40;
constexpr int kMinStrands = 1;
constexpr int kMaxStrands = 6;
constexpr int kMaxWastePercent = 100;

/// Single-strand length a skein holds: 8 m of 6 strands.
constexpr double kSkeinMetres = 48.0;

/// Metres of single strand for full crosses: each cross takes 2 * sqrt(2) + 2 hole spacings of
/// every strand (two diagonals and two hops behind), a spacing is 0.0254 m / fabric count, and
/// the waste share comes on top. Throws Error kRangeCheckError for settings outside the
/// ranges above or a negative count.
double ThreadMetres(long stitches, const ThreadUseSettings& settings);
/// Skeins to buy for a length of single strand: whole skeins, rounded up.
int Skeins(double metres);
/// Throws Error kRangeCheckError for settings outside the ranges above.
void CheckThreadUse(const ThreadUseSettings& settings);

}  // namespace kanvik
