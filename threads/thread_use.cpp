#include "threads/thread_use.h"

#include <cmath>
#include <numbers>

#include "raster/error.h"

namespace kanvik {
namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kSpacingsPerCross = 2.0 * std::numbers::sqrt2 + 2.0;

bool InRange(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

}  // namespace

void CheckThreadUse(const ThreadUseSettings& settings) {
  if (!InRange(settings.fabricCount, kMinFabricCount, kMaxFabricCount) ||
      !InRange(settings.strands, kMinStrands, kMaxStrands) || !InRange(settings.wastePercent, 0, kMaxWastePercent))
    throw Error(kRangeCheckError);
}

double ThreadMetres(long stitches, const ThreadUseSettings& settings) {
  CheckThreadUse(settings);
  if (stitches < 0) throw Error(kRangeCheckError);
  const double spacing = kMetresPerInch / settings.fabricCount;
  return static_cast<double>(stitches) * kSpacingsPerCross * spacing * settings.strands *
         (1.0 + settings.wastePercent / 100.0);
}

int Skeins(double metres) { return metres <= 0 ? 0 : static_cast<int>(std::ceil(metres / kSkeinMetres)); }

}  // namespace kanvik
