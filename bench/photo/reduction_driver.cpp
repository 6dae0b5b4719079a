// The reduction's side of bench/compare_reduction.py: raw RGB pictures in and out, so that the
// comparison does not depend on any picture reader. Commands:
//   resize IN W H STITCHES_WIDE STITCHES_HIGH OUT    area-average resize
//   reduce IN W H COLOURS MIN_AREA DITHER OUT [WORKERS]  ours; prints the reduction's time in ms
//   nearest IN W H COLOURS OUT                       every pixel to its nearest thread, the most used kept
//   snap IN W H OUT                                  every colour to its nearest thread
//   measure SIZED W H REDUCED                        prints mean and 95th-percentile CIEDE2000, confetti, colours,
//                                                    and the worst one-colour area's mean CIEDE2000
//   bound SIZED W H COLOURS [STEPS]                  prints the reduction's mean, the best mean found for any
//                                                    choice of threads, and a bound below every choice
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/photo/kmedian_bound.h"
#include "photo/photo_reduction.h"
#include "threads/colour_science.h"
#include "threads/thread_match.h"
#include "threads/thread_table.h"

namespace kanvik {
namespace {

Picture ReadRaw(const std::string& name, int width, int height) {
  std::ifstream in(name, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (bytes.size() != 3 * count) throw std::runtime_error("wrong size of " + name);
  Picture picture{width, height, {}};
  for (std::size_t i = 0; i < count; ++i)
    picture.pixels.push_back(MakeColour(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]));
  return picture;
}

void WriteRaw(const std::string& name, const Picture& picture) {
  std::ofstream out(name, std::ios::binary);
  for (const Colour c : picture.pixels) {
    const char rgb[3] = {static_cast<char>(RedOf(c)), static_cast<char>(GreenOf(c)), static_cast<char>(BlueOf(c))};
    out.write(rgb, 3);
  }
}

Picture Snap(const Picture& picture) {
  std::map<Colour, Colour> thread;
  for (const Colour c : picture.pixels)
    if (thread.find(c) == thread.end())
      thread.try_emplace(c, DmcThreads()[static_cast<std::size_t>(NearestThread(c).thread)].colour);
  Picture snapped = picture;
  for (Colour& c : snapped.pixels) c = thread[c];
  return snapped;
}

Picture NearestKeepingMostUsed(const Picture& picture, int colours) {
  const Picture snapped = Snap(picture);
  std::map<Colour, long> uses;
  for (const Colour c : snapped.pixels) ++uses[c];
  std::vector<std::pair<long, Colour>> byUse;
  byUse.reserve(uses.size());
  for (const auto& [c, n] : uses) byUse.emplace_back(-n, c);
  std::sort(byUse.begin(), byUse.end());
  byUse.resize(std::min(byUse.size(), static_cast<std::size_t>(colours)));
  std::vector<Lab> kept;
  kept.reserve(byUse.size());
  for (const auto& entry : byUse) kept.push_back(LabFromColour(entry.second));
  std::map<Colour, Colour> to;
  Picture result = picture;
  for (Colour& c : result.pixels) {
    auto it = to.find(c);
    if (it == to.end()) {
      const Lab lab = LabFromColour(c);
      std::size_t best = 0;
      for (std::size_t k = 1; k < kept.size(); ++k)
        if (Ciede2000(lab, kept[k]) < Ciede2000(lab, kept[best])) best = k;
      it = to.emplace(c, byUse[best].second).first;
    }
    c = it->second;
  }
  return result;
}

double Confetti(const Picture& p) {
  long lone = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Colour c = p.At(x, y);
      const bool paired = (x > 0 && p.At(x - 1, y) == c) || (x + 1 < p.width && p.At(x + 1, y) == c) ||
                          (y > 0 && p.At(x, y - 1) == c) || (y + 1 < p.height && p.At(x, y + 1) == c);
      lone += paired ? 0 : 1;
    }
  return static_cast<double>(lone) / static_cast<double>(p.pixels.size());
}

// The worst mean CIEDE2000 of a one-colour area of the reduced picture (4-connected, at least
// 0.3 % of the stitches): how far a detail of the picture lies from the thread it was given.
double WorstArea(const Picture& reduced, const std::vector<double>& errors) {
  const std::size_t count = reduced.pixels.size();
  const auto width = static_cast<std::size_t>(reduced.width);
  const std::size_t smallest = std::max<std::size_t>(1, (count * 3 + 999) / 1000);
  std::vector<bool> seen(count, false);
  std::vector<std::size_t> stack;
  double worst = 0;
  for (std::size_t start = 0; start < count; ++start) {
    if (seen[start]) continue;
    seen[start] = true;
    stack.assign(1, start);
    std::size_t size = 0;
    double sum = 0;
    while (!stack.empty()) {
      const std::size_t p = stack.back();
      stack.pop_back();
      ++size;
      sum += errors[p];
      const std::size_t x = p % width;
      for (const std::size_t q : {x > 0 ? p - 1 : p, x + 1 < width ? p + 1 : p, p >= width ? p - width : p,
                                  p + width < count ? p + width : p}) {
        if (seen[q] || reduced.pixels[q] != reduced.pixels[start]) continue;
        seen[q] = true;
        stack.push_back(q);
      }
    }
    if (size >= smallest) worst = std::max(worst, sum / static_cast<double>(size));
  }
  return worst;
}

void Measure(const Picture& sized, const Picture& reduced) {
  std::map<std::pair<Colour, Colour>, double> memo;
  std::vector<double> errors;
  for (std::size_t i = 0; i < sized.pixels.size(); ++i) {
    const auto key = std::make_pair(sized.pixels[i], reduced.pixels[i]);
    auto it = memo.find(key);
    if (it == memo.end()) it = memo.emplace(key, Ciede2000(LabFromColour(key.first), LabFromColour(key.second))).first;
    errors.push_back(it->second);
  }
  double sum = 0;
  for (const double e : errors) sum += e;
  const double worstArea = WorstArea(reduced, errors);
  std::sort(errors.begin(), errors.end());
  const double p95 = errors[std::min(errors.size() - 1, errors.size() * 95 / 100)];
  const std::set<Colour> distinct(reduced.pixels.begin(), reduced.pixels.end());
  std::set<Colour> threads;
  for (const Thread& t : DmcThreads()) threads.insert(t.colour);
  bool allThreads = true;
  for (const Colour c : distinct) allThreads = allThreads && threads.count(c) > 0;
  std::printf("mean %.6f p95 %.6f confetti %.6f colours %zu threads %d worst %.6f\n",
              sum / static_cast<double>(errors.size()), p95, Confetti(reduced), distinct.size(), allThreads ? 1 : 0,
              worstArea);
}

int Run(const std::vector<std::string>& a) {
  const std::string& command = a.at(0);
  const int w = std::stoi(a.at(2));
  const int h = std::stoi(a.at(3));
  const Picture in = ReadRaw(a.at(1), w, h);
  if (command == "resize") {
    WriteRaw(a.at(6), ResizeToStitches(in, {std::stoi(a.at(4)), std::stoi(a.at(5))}));
  } else if (command == "reduce") {
    ReductionSettings settings{std::stoi(a.at(4)), std::stoi(a.at(5)), a.at(6) == "1"};
    if (a.size() > 8) settings.workers = std::stoi(a.at(8));
    // The fastest of a few runs, as the machine may be busy with other work.
    Reduction reduction;
    double fastest = 1e300;
    for (int run = 0; run < 5; ++run) {
      const auto start = std::chrono::steady_clock::now();
      reduction = ReduceToThreads(in, settings);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      fastest = std::min(fastest, took.count());
    }
    WriteRaw(a.at(7), reduction.picture);
    std::printf("ms %.3f cleaned %ld\n", fastest, reduction.cleanedStitches);
  } else if (command == "nearest") {
    WriteRaw(a.at(5), NearestKeepingMostUsed(in, std::stoi(a.at(4))));
  } else if (command == "snap") {
    WriteRaw(a.at(4), Snap(in));
  } else if (command == "measure") {
    Measure(in, ReadRaw(a.at(4), w, h));
  } else if (command == "bound") {
    const bench::MedianBound bound = bench::BoundMedians(in, std::stoi(a.at(4)), a.size() > 5 ? std::stoi(a.at(5)) : 1500);
    std::printf("reduction %.6f best %.6f lower %.6f\n", bound.reduction, bound.best, bound.lower);
  } else {
    return 2;
  }
  return 0;
}

}  // namespace
}  // namespace kanvik

int main(int argc, char** argv) {
  try {
    return kanvik::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}
