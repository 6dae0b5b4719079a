#include "threads/thread_use.h"

#include <array>
#include <cmath>
#include <numbers>

#include "threads/thread_table.h"

namespace kanvik {
namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kSpacingsPerCross = 2.0 * std::numbers::sqrt2 + 2.0;

bool InRange(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

void CheckSettings(const ThreadUseSettings& settings) {
  if (!InRange(settings.fabricCount, kMinFabricCount, kMaxFabricCount) ||
      !InRange(settings.strands, kMinStrands, kMaxStrands) || !InRange(settings.wastePercent, 0, kMaxWastePercent))
    throw Error(kRangeCheckError);
}

std::array<long, kPaletteSize> StitchesPerEntry(const CellGrid& grid) {
  std::array<long, kPaletteSize> counts{};
  const std::uint8_t* cell = grid.Data();
  for (std::size_t i = 0; i < grid.Size(); ++i) ++counts[cell[i] & kColourIndexMask];
  return counts;
}

}  // namespace

double ThreadMetres(long stitches, const ThreadUseSettings& settings) {
  CheckSettings(settings);
  if (stitches < 0) throw Error(kRangeCheckError);
  const double spacing = kMetresPerInch / settings.fabricCount;
  return static_cast<double>(stitches) * kSpacingsPerCross * spacing * settings.strands *
         (1.0 + settings.wastePercent / 100.0);
}

int Skeins(double metres) { return metres <= 0 ? 0 : static_cast<int>(std::ceil(metres / kSkeinMetres)); }

std::vector<EntryThread> EntryThreads(const Engine& engine, const ThreadUseSettings& settings) {
  CheckSettings(settings);
  std::vector<EntryThread> entries;
  if (!engine.PictureOpened()) return entries;
  const PictureModel& model = engine.Model();
  const std::array<long, kPaletteSize> counts = StitchesPerEntry(model.grid);
  for (int entry = 0; entry < kPaletteSize; ++entry) {
    const long stitches = counts[static_cast<std::size_t>(entry)];
    if (stitches == 0) continue;
    const double metres = ThreadMetres(stitches, settings);
    entries.push_back({entry, engine.Glyphs().SymbolNumber(entry),
                       NearestThread(model.palette[static_cast<std::size_t>(entry)]), stitches, metres,
                       Skeins(metres)});
  }
  return entries;
}

std::array<Colour, kPaletteSize> ThreadColours(const std::vector<EntryThread>& entries) {
  std::array<Colour, kPaletteSize> colours{};
  const auto threads = DmcThreads();
  for (const EntryThread& used : entries)
    if (used.match.thread >= 0 && static_cast<std::size_t>(used.match.thread) < threads.size())
      colours.at(static_cast<std::size_t>(used.entry)) = threads[static_cast<std::size_t>(used.match.thread)].colour;
  return colours;
}

}  // namespace kanvik
