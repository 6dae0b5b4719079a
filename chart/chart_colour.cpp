#include "chart/chart_colour.h"

#include <array>

#include "threads/colour_science.h"

namespace kanvik {
namespace {

// The luminance a chart fill is lifted to: black on it keeps a contrast of 11 to 1.
constexpr double kFillLuminance = 0.5;

}  // namespace

Colour ChartFill(Colour thread) {
  const std::array<double, 3> linear = {LinearFromSrgb8(RedOf(thread)), LinearFromSrgb8(GreenOf(thread)),
                                        LinearFromSrgb8(BlueOf(thread))};
  const double luminance = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  if (luminance >= kFillLuminance) return thread;
  // Mixing with white moves the luminance from Y to Y + t (1 - Y).
  const double t = (kFillLuminance - luminance) / (1 - luminance);
  const auto lift = [t](double channel) { return Srgb8FromLinear(channel + t * (1 - channel)); };
  return MakeColour(lift(linear[0]), lift(linear[1]), lift(linear[2]));
}

}  // namespace kanvik
