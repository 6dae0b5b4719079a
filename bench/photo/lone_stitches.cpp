// Lone stitches at the intake's defaults, for choosing the default smallest area: each picture
// file named is taken in as the tool takes it (margins cut, sized, reduced to 24 colours) with
// each smallest area asked for, and a line printed for each: the share of stitches without a
// 4-neighbour of their colour, the mean CIEDE2000 from the picture at stitch size, and how many of
// the pattern's threads the legend flags «!» (their delta_e above 5 once rounded) of how many.
//   kanvik-lone-stitches MIN_AREA,MIN_AREA,... FILE...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "intake/intake.h"
#include "scheme/pattern.h"
#include "threads/colour_science.h"

namespace kanvik {
namespace {

double LoneShare(const Picture& picture) {
  long lone = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Colour c = picture.At(x, y);
      const bool joined = (x > 0 && picture.At(x - 1, y) == c) ||
                          (x + 1 < picture.width && picture.At(x + 1, y) == c) ||
                          (y > 0 && picture.At(x, y - 1) == c) || (y + 1 < picture.height && picture.At(x, y + 1) == c);
      lone += joined ? 0 : 1;
    }
  }
  return picture.pixels.empty() ? 0 : static_cast<double>(lone) / static_cast<double>(picture.pixels.size());
}

double MeanError(const Picture& sized, const Picture& reduced) {
  double sum = 0;
  for (std::size_t i = 0; i < sized.pixels.size(); ++i)
    sum += Ciede2000(LabFromColour(sized.pixels[i]), LabFromColour(reduced.pixels[i]));
  return sized.pixels.empty() ? 0 : sum / static_cast<double>(sized.pixels.size());
}

// The threads whose delta_e the legend shows above 5,0.
long FlaggedThreads(const Pattern& pattern) {
  return std::count_if(pattern.threads.begin(), pattern.threads.end(), [](const std::optional<PatternThread>& thread) {
    return thread && std::round(thread->deltaE * 10) > 50;
  });
}

long Threads(const Pattern& pattern) {
  return std::count_if(pattern.threads.begin(), pattern.threads.end(),
                       [](const std::optional<PatternThread>& thread) { return thread.has_value(); });
}

}  // namespace
}  // namespace kanvik

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s MIN_AREA,MIN_AREA,... FILE...\n", argv[0]);
    return 2;
  }
  std::vector<int> areas;
  std::stringstream list(argv[1]);
  for (std::string item; std::getline(list, item, ',');) areas.push_back(std::atoi(item.c_str()));
  for (int i = 2; i < argc; ++i) {
    for (const int area : areas) {
      kanvik::IntakeSettings settings;
      settings.minArea = area;
      const kanvik::Intake intake = kanvik::TakeIn(argv[i], settings);
      std::printf("%s\t%d\t%dx%d\t%.5f\t%.4f\t%ld/%ld\n", argv[i], area, intake.size.width, intake.size.height,
                  kanvik::LoneShare(intake.picture), kanvik::MeanError(intake.pattern.stitchPicture, intake.picture),
                  kanvik::FlaggedThreads(intake.pattern), kanvik::Threads(intake.pattern));
    }
  }
  return 0;
}
