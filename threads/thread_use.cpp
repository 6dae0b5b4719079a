#include "threads/thread_use.h"

#include <algorithm>
#include <cmath>

#include "raster/error.h"

namespace kanvik {
namespace {

constexpr double kMetresPerInch = 0.0254;
// What a needleful leaves for stitching once a start, an end and the needle's end are taken.
constexpr double kStitchedPerNeedleful = kNeedlefulMetres - 2 * kTailMetres - kNeedleEndMetres;

bool InRange(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

}  // namespace

void CheckThreadUse(const ThreadUseSettings& settings) {
  if (!InRange(settings.fabricCount, kMinFabricCount, kMaxFabricCount) ||
      !InRange(settings.strands, kMinStrands, kMaxStrands) || !InRange(settings.wastePercent, 0, kMaxWastePercent))
    throw Error(kRangeCheckError);
}

double ThreadMetres(const StitchLayout& layout, const ThreadUseSettings& settings) {
  CheckThreadUse(settings);
  const long stitches = layout.stitches;
  const long starts = layout.starts;
  if (stitches < 0 || starts < 0 || starts > stitches || (stitches > 0 && starts == 0) ||
      !(layout.carriedSpacings >= 0))
    throw Error(kRangeCheckError);
  if (stitches == 0) return 0.0;
  const double spacing = kMetresPerInch / settings.fabricCount;
  const double path =
      (static_cast<double>(stitches) * (kBarePathSpacings + kClothAndTravelSpacings) + layout.carriedSpacings) *
      spacing;
  const double startTails = static_cast<double>(starts) * 2 * kTailMetres;
  const double needlefuls = std::ceil((path + startTails) / kStitchedPerNeedleful);
  // A needleful that runs out inside a run costs one more start and end. With more runs than
  // needlefuls the changes are taken to fall between runs, whose tails are counted already.
  const double restarts = std::max(0.0, needlefuls - static_cast<double>(starts));
  const double perStrand = path + startTails + restarts * 2 * kTailMetres + needlefuls * kNeedleEndMetres;
  return perStrand * settings.strands * (1.0 + settings.wastePercent / 100.0);
}

int Skeins(double metres) { return metres <= 0 ? 0 : static_cast<int>(std::ceil(metres / kSkeinMetres)); }

}  // namespace kanvik
