// Reduction of a sized picture to a few thread colours chosen for it: the picture's colours are
// gathered into cells, the threads are chosen on the cells by weighted k-median in CIEDE2000, and
// every distinct colour then takes its nearest chosen thread. See docs/photo-reduction.md.
//
// The stages, each kept by ReductionCache while what it depends on stays the same:
//   the picture's colours (the picture)
//   -> the candidate table (the cloth, the allowed threads, and the kind of choice)
//   -> the chosen threads and each colour's nearest of them (the number of colours)
//   -> dithering, clean-up and the result (built anew every time).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "photo/area_cleanup.h"
#include "photo/colour_cells.h"
#include "photo/dither.h"
#include "photo/near_slots.h"
#include "photo/parallel.h"
#include "photo/photo_reduction.h"
#include "photo/thread_choice.h"
#include "raster/error.h"
#include "threads/colour_science.h"
#include "threads/thread_match.h"
#include "threads/thread_table.h"

namespace kanvik {
namespace {

using photo::ColourCells;
using photo::ColourCount;
using photo::DistanceTable;
using photo::SlotPicture;
using photo::Work;

// Enough cells that their means stand for the colours closely (finer ones change the result by
// under 0.1 %), few enough that the table of cells against threads stays small: when cells times
// candidates would pass kMaxTable, the cells are made coarser, as long as kMinCells remain.
constexpr int kMaxCells = 1000;
constexpr std::size_t kMaxTable = 131072;
constexpr std::size_t kMinCells = 400;
// Choosing one or two colours, the medians of the whole picture may lie far from every cell's
// nearest thread, so every thread is compared first, over coarse cells, which such broad choices
// hardly feel.
constexpr int kFewChoiceCells = 128;
constexpr std::size_t kFewChoices = 2;
// The least work worth a thread of its own: distinct colours, table rows, or cells.
constexpr std::size_t kColoursPerPart = 2048;
constexpr std::size_t kRowsPerPart = 8;
constexpr std::size_t kCellsPerPart = 64;

void CheckSettings(const ReductionSettings& settings) {
  if (settings.colours < 1 || settings.colours > kMaxThreadColours)
    throw Error("The number of thread colours must be from 1 to 32");
  if (settings.minArea < 1 || settings.minArea > kMaxMinArea)
    throw Error("The smallest area must be from 1 to 100 stitches");
  const auto threads = static_cast<int>(DmcThreads().size());
  for (const int t : settings.threads)
    if (t < 0 || t >= threads) throw Error("A thread to choose among is not in the thread table");
}

Work WorkOf(const ReductionSettings& settings) {
  int workers = settings.workers;
  if (workers <= 0) workers = static_cast<int>(std::thread::hardware_concurrency());
  return {std::clamp(workers, 1, kMaxReductionWorkers), settings.stop};
}

// What the candidates depend on besides the picture: the cloth and the allowed threads, the latter
// sorted and without repeats.
struct PaletteKey {
  std::optional<Colour> cloth;
  std::vector<int> threads;

  bool operator==(const PaletteKey&) const = default;
};

PaletteKey KeyOf(const ReductionSettings& settings) {
  PaletteKey key{settings.cloth, settings.threads};
  std::sort(key.threads.begin(), key.threads.end());
  key.threads.erase(std::unique(key.threads.begin(), key.threads.end()), key.threads.end());
  return key;
}

// The colours a reduction chooses among: the cloth first when there is one, then the allowed threads
// in table order, less those of exactly the cloth's colour.
struct Palette {
  std::vector<int> thread;  ///< number in DmcThreads(), or -1 for the cloth
  std::vector<Colour> colour;
  std::vector<Lab> lab;

  void Add(int number, Colour c, const Lab& l) {
    thread.push_back(number);
    colour.push_back(c);
    lab.push_back(l);
  }
};

Palette MakePalette(const PaletteKey& key) {
  const std::span<const Thread> threads = DmcThreads();
  const std::span<const Lab> labs = DmcThreadLabs();
  Palette palette;
  if (key.cloth) palette.Add(-1, *key.cloth, LabFromColour(*key.cloth));
  const auto add = [&](std::size_t t) {
    if (key.cloth && threads[t].colour == *key.cloth) return;
    palette.Add(static_cast<int>(t), threads[t].colour, labs[t]);
  };
  if (key.threads.empty()) {
    for (std::size_t t = 0; t < threads.size(); ++t) add(t);
  } else {
    for (const int t : key.threads) add(static_cast<std::size_t>(t));
  }
  return palette;
}

// The picture's distinct colours, each pixel's colour, and the colours' CIELAB values.
struct PictureColours {
  std::vector<ColourCount> colours;
  std::vector<std::int32_t> colourOfPixel;
  std::vector<Lab> lab;
};

PictureColours CountPictureColours(const Picture& sized, const Work& work) {
  photo::CountedColours counted = photo::CountColours(sized.pixels);
  PictureColours result{std::move(counted.colours), std::move(counted.colourOfPixel), {}};
  result.lab.resize(result.colours.size());
  photo::ForEachPart(work, result.colours.size(), kColoursPerPart, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) result.lab[i] = LabFromColour(result.colours[i].colour);
  });
  return result;
}

// One cell per distinct colour, for pictures with no more colours than may be chosen.
ColourCells ExactCells(const PictureColours& picture) {
  ColourCells cells;
  cells.centre = picture.lab;
  for (std::size_t i = 0; i < picture.colours.size(); ++i) {
    cells.weight.push_back(picture.colours[i].count);
    cells.cellOf.push_back(static_cast<std::int32_t>(i));
  }
  return cells;
}

// The nearest of the given colours to a colour, ties to the first listed.
std::size_t NearestOf(const Lab& colour, const std::vector<Lab>& choices) {
  std::size_t best = 0;
  double bestDistance = Ciede2000(colour, choices[0]);
  for (std::size_t k = 1; k < choices.size(); ++k) {
    const double d = Ciede2000(colour, choices[k]);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
}

// A rough stand-in for CIEDE2000, cheap enough to compare every cell with every thread: CIELAB with
// the chroma compressed as CIEDE2000 compresses it. It only picks the threads worth the exact formula.
struct RoughPoint {
  float L, a, b;

  explicit RoughPoint(const Lab& lab)
      : L(static_cast<float>(lab.L)),
        a(static_cast<float>(lab.a / (1 + 0.03 * lab.chroma))),
        b(static_cast<float>(lab.b / (1 + 0.03 * lab.chroma))) {}
};

struct RoughPoints {
  std::vector<float> L, a, b;

  explicit RoughPoints(const std::vector<Lab>& labs) {
    for (const Lab& lab : labs) {
      const RoughPoint point(lab);
      L.push_back(point.L);
      a.push_back(point.a);
      b.push_back(point.b);
    }
  }
};

// The nearest palette entry by CIEDE2000 to a colour, found among its roughly nearest.
class NearestFinder {
 public:
  NearestFinder(const Palette& palette, const RoughPoints& rough)
      : palette_(palette), rough_(rough), distance_(palette.lab.size()) {}

  std::size_t Find(const Lab& colour) {
    constexpr std::size_t kRoughNearest = 12;
    const std::size_t count = distance_.size();
    const RoughPoint point(colour);
    for (std::size_t t = 0; t < count; ++t) {
      const float dl = rough_.L[t] - point.L;
      const float da = rough_.a[t] - point.a;
      const float db = rough_.b[t] - point.b;
      distance_[t] = dl * dl + da * da + db * db;
    }
    // The roughly nearest so far, kept sorted by (distance, entry); a new one goes in by insertion.
    nearest_.clear();
    for (std::size_t t = 0; t < count; ++t) {
      const std::pair<float, std::size_t> entry{distance_[t], t};
      if (nearest_.size() == kRoughNearest && !(entry < nearest_.back())) continue;
      if (nearest_.size() == kRoughNearest) nearest_.pop_back();
      nearest_.insert(std::upper_bound(nearest_.begin(), nearest_.end(), entry), entry);
    }
    double best = 0;
    std::size_t closest = count;
    for (const auto& entry : nearest_) {
      const std::size_t t = entry.second;
      const double d = Ciede2000(colour, palette_.lab[t]);
      if (closest == count || d < best || (d == best && t < closest)) {
        best = d;
        closest = t;
      }
    }
    return closest;
  }

 private:
  const Palette& palette_;
  const RoughPoints& rough_;
  std::vector<float> distance_;
  std::vector<std::pair<float, std::size_t>> nearest_;
};

// The palette entries a choice for this picture may use: the nearest by CIEDE2000 to every cell and
// to the mean of every larger box, found among the nearest by the rough distance.
std::vector<std::size_t> CandidateEntries(const ColourCells& cells, const Palette& palette, const Work& work) {
  const RoughPoints rough(palette.lab);
  std::vector<const Lab*> centres;
  for (const Lab& centre : cells.centre) centres.push_back(&centre);
  for (const Lab& centre : cells.coarseCentres) centres.push_back(&centre);
  std::vector<std::size_t> nearest(centres.size());
  photo::ForEachPart(work, centres.size(), kCellsPerPart, [&](std::size_t begin, std::size_t end) {
    NearestFinder finder(palette, rough);
    for (std::size_t i = begin; i < end; ++i) nearest[i] = finder.Find(*centres[i]);
  });
  std::sort(nearest.begin(), nearest.end());
  nearest.erase(std::unique(nearest.begin(), nearest.end()), nearest.end());
  return nearest;
}

// Each distinct colour's CIEDE2000 from the centre of its cell.
std::vector<double> DistancesFromCentres(const PictureColours& picture, const ColourCells& cells, const Work& work) {
  std::vector<double> distances(picture.lab.size());
  photo::ForEachPart(work, distances.size(), kColoursPerPart, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      distances[i] = Ciede2000(picture.lab[i], cells.centre[static_cast<std::size_t>(cells.cellOf[i])]);
  });
  return distances;
}

// The pixel-weighted mean square of each cell's colours' distances from its centre.
std::vector<double> MeanSquareSpreads(const PictureColours& picture, const ColourCells& cells,
                                      const std::vector<double>& fromCentre) {
  std::vector<double> spread(cells.centre.size(), 0.0);
  for (std::size_t i = 0; i < fromCentre.size(); ++i)
    spread[static_cast<std::size_t>(cells.cellOf[i])] += picture.colours[i].count * fromCentre[i] * fromCentre[i];
  for (std::size_t c = 0; c < spread.size(); ++c) spread[c] /= cells.weight[c];
  return spread;
}

// How far each cell lies from each candidate. A cell stands for colours spread round its centre, and
// what the choice sums is their distances to the thread, not the centre's: for a thread near the
// centre those are larger, as the colours cannot all be near it. Given each cell's mean square
// spread, the distance is the root of the centre's squared plus that spread: the root mean square of
// the colours' distances were CIEDE2000 Euclidean, as it nearly is across a cell (the centre being
// their mean); without it, the centre's.
DistanceTable CellsToEntries(const ColourCells& cells, const std::vector<double>& meanSquareSpread,
                             const Palette& palette, const std::vector<std::size_t>& candidates, const Work& work) {
  DistanceTable table(candidates.size(), cells.centre.size());
  photo::ForEachPart(work, candidates.size(), kRowsPerPart, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      work.CheckStop();
      float* row = table.Row(k);
      const Lab& entry = palette.lab[candidates[k]];
      for (std::size_t c = 0; c < cells.centre.size(); ++c) row[c] = static_cast<float>(Ciede2000(cells.centre[c], entry));
      for (std::size_t c = 0; c < meanSquareSpread.size(); ++c) {
        if (meanSquareSpread[c] <= 0) continue;
        const double fromCentre = row[c];
        row[c] = static_cast<float>(std::sqrt(fromCentre * fromCentre + meanSquareSpread[c]));
      }
    }
  });
  return table;
}

// The palette entries nearest by CIEDE2000 to each of the given ones (themselves among them),
// increasing.
std::vector<std::size_t> EntriesAround(const std::vector<std::size_t>& centres, const Palette& palette) {
  constexpr std::size_t kAround = 16;
  std::vector<std::size_t> around;
  std::vector<std::pair<double, std::size_t>> byDistance(palette.lab.size());
  for (const std::size_t centre : centres) {
    for (std::size_t t = 0; t < palette.lab.size(); ++t) byDistance[t] = {Ciede2000(palette.lab[centre], palette.lab[t]), t};
    const std::size_t keep = std::min(kAround, byDistance.size());
    std::partial_sort(byDistance.begin(), byDistance.begin() + static_cast<std::ptrdiff_t>(keep), byDistance.end());
    for (std::size_t k = 0; k < keep; ++k) around.push_back(byDistance[k].second);
  }
  std::sort(around.begin(), around.end());
  around.erase(std::unique(around.begin(), around.end()), around.end());
  return around;
}

// How the threads are chosen: each colour its own nearest (no more colours than may be chosen),
// one or two among every thread, or more among the candidates.
enum class Choice { kEachOwn, kFew, kMany };

Choice ChoiceFor(std::size_t distinctColours, std::size_t count) {
  if (distinctColours <= count) return Choice::kEachOwn;
  return count <= kFewChoices ? Choice::kFew : Choice::kMany;
}

// The cells of the picture's colours, the palette entries worth considering for them, and the table
// of distances between the two.
struct CandidateTable {
  ColourCells cells;
  std::vector<double> fromCentre;  ///< each distinct colour's CIEDE2000 from its cell's centre
  std::vector<std::size_t> candidates;  ///< palette entries, increasing
  DistanceTable table{0, 0};
};

CandidateTable BuildCandidateTable(const PictureColours& picture, const Palette& palette, Choice choice,
                                   const Work& work) {
  CandidateTable result;
  switch (choice) {
    case Choice::kEachOwn:
      // Nothing can do better, and a picture of thread colours comes back as it was.
      result.cells = ExactCells(picture);
      for (const Lab& lab : picture.lab) result.candidates.push_back(NearestOf(lab, palette.lab));
      std::sort(result.candidates.begin(), result.candidates.end());
      result.candidates.erase(std::unique(result.candidates.begin(), result.candidates.end()),
                              result.candidates.end());
      break;
    case Choice::kFew: {
      // Every entry is compared over coarse cells to find where the best one or two lie; the
      // entries around those are then the candidates over the usual cells.
      const ColourCells coarse = photo::GatherCells(picture.colours, picture.lab, kFewChoiceCells);
      std::vector<std::size_t> every(palette.lab.size());
      for (std::size_t t = 0; t < every.size(); ++t) every[t] = t;
      const DistanceTable coarseTable = CellsToEntries(coarse, {}, palette, every, work);
      std::vector<std::size_t> medians = photo::ChooseMedians(coarseTable, coarse.weight, 1, work);
      for (const std::size_t m : photo::ChooseMedians(coarseTable, coarse.weight, kFewChoices, work))
        medians.push_back(m);
      result.cells = photo::GatherCells(picture.colours, picture.lab, kMaxCells);
      result.candidates = EntriesAround(medians, palette);
      break;
    }
    case Choice::kMany:
      result.cells = photo::GatherCells(picture.colours, picture.lab, kMaxCells);
      result.candidates = CandidateEntries(result.cells, palette, work);
      while (result.cells.centre.size() * result.candidates.size() > kMaxTable) {
        ColourCells coarser =
            photo::GatherCells(picture.colours, picture.lab, static_cast<int>(result.cells.centre.size()) - 1);
        if (coarser.centre.size() < kMinCells || coarser.centre.size() >= result.cells.centre.size()) break;
        result.cells = std::move(coarser);
        result.candidates = CandidateEntries(result.cells, palette, work);
      }
      break;
  }
  result.fromCentre = DistancesFromCentres(picture, result.cells, work);
  result.table = CellsToEntries(result.cells, MeanSquareSpreads(picture, result.cells, result.fromCentre), palette,
                                result.candidates, work);
  return result;
}

// The chosen threads ("slots"), as rows of the table, and every distinct colour's nearest slot with
// its distance.
struct Assignment {
  std::vector<std::size_t> slotRow;
  std::vector<std::uint8_t> slotOfColour;
  std::vector<double> distanceOfColour;
  std::optional<photo::NearSlots> near;
};

std::vector<std::size_t> ChooseSlots(const CandidateTable& table, Choice choice, std::size_t count, const Work& work) {
  if (choice != Choice::kEachOwn) return photo::ChooseMedians(table.table, table.cells.weight, count, work);
  std::vector<std::size_t> rows(table.candidates.size());
  for (std::size_t k = 0; k < rows.size(); ++k) rows[k] = k;
  return rows;
}

std::vector<Lab> SlotLabs(const std::vector<std::size_t>& slotRow, const CandidateTable& table,
                          const Palette& palette) {
  std::vector<Lab> labs;
  labs.reserve(slotRow.size());
  for (const std::size_t row : slotRow) labs.push_back(palette.lab[table.candidates[row]]);
  return labs;
}

Assignment Assign(const PictureColours& picture, const CandidateTable& table, const Palette& palette, Choice choice,
                  std::size_t count, const Work& work) {
  Assignment result;
  result.slotRow = ChooseSlots(table, choice, count, work);
  result.near.emplace(table.fromCentre, table.cells, table.table, result.slotRow, work);
  const std::vector<Lab> slotLab = SlotLabs(result.slotRow, table, palette);
  result.slotOfColour.resize(picture.lab.size());
  result.distanceOfColour.resize(picture.lab.size());
  photo::ForEachPart(work, picture.lab.size(), kColoursPerPart, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const auto c = static_cast<std::size_t>(table.cells.cellOf[i]);
      const photo::NearestSlot nearest =
          photo::FindNearestSlot(picture.lab[i], result.near->Order(c), result.near->Reach(c), slotLab);
      result.slotOfColour[i] = nearest.slot;
      result.distanceOfColour[i] = nearest.distance;
    }
  });
  return result;
}

// After the clean-up each slot keeps its stitches but takes the thread that suits them best: the one
// with the least CIEDE2000 summed over the cells of its stitches' source colours.
void RefitSlots(const SlotPicture& picture, const ColourCells& cells, const DistanceTable& table,
                std::vector<std::size_t>& slotRow, const Work& work) {
  const std::size_t cellCount = cells.centre.size();
  std::vector<double> weight(slotRow.size() * cellCount, 0.0);
  for (std::size_t p = 0; p < picture.slotOfPixel.size(); ++p)
    weight[picture.slotOfPixel[p] * cellCount +
           static_cast<std::size_t>(cells.cellOf[static_cast<std::size_t>(picture.colourOfPixel[p])])] += 1;
  photo::ForEachPart(work, slotRow.size(), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t s = begin; s < end; ++s) {
      work.CheckStop();
      const double* w = weight.data() + s * cellCount;
      double bestCost = 0;
      std::size_t best = slotRow[s];
      bool found = false;
      for (std::size_t t = 0; t < table.Candidates(); ++t) {
        const float* row = table.Row(t);
        double cost = 0;
        for (std::size_t c = 0; c < cellCount; ++c) cost += w[c] * row[c];
        if (!found || cost < bestCost) {
          bestCost = cost;
          best = t;
          found = true;
        }
      }
      slotRow[s] = best;
    }
  });
}

// What the reduced picture comes to: the colours it uses in palette order (the cloth first, then
// the threads), each with its stitches, their mean CIEDE2000 from the sized picture and the
// CIEDE2000 from their mean colour in the sized picture, and the mean over all stitches. The
// distances are those already known for the stitches that kept their colour's slot and its thread,
// worked out only for those the dithering, the clean-up or the re-fit changed. Each sum runs in
// pixel order, as a count over the pattern's cells would.
void SumUp(const SlotPicture& picture, const Assignment& assignment, const std::vector<bool>& refitted,
           const std::vector<std::size_t>& slotEntry, const Palette& palette, Reduction& reduction) {
  std::vector<double> entryError(palette.colour.size(), 0.0);
  std::vector<long> entryStitches(palette.colour.size(), 0);
  std::vector<std::array<double, 3>> entryLabSum(palette.colour.size(), {0.0, 0.0, 0.0});
  double error = 0;
  for (std::size_t p = 0; p < picture.slotOfPixel.size(); ++p) {
    const auto colour = static_cast<std::size_t>(picture.colourOfPixel[p]);
    const std::uint8_t slot = picture.slotOfPixel[p];
    const double distance = slot == assignment.slotOfColour[colour] && !refitted[slot]
                                ? assignment.distanceOfColour[colour]
                                : Ciede2000(picture.sourceLab[colour], picture.slotLab[slot]);
    error += distance;
    const std::size_t entry = slotEntry[slot];
    entryError[entry] += distance;
    ++entryStitches[entry];
    const Lab& source = picture.sourceLab[colour];
    entryLabSum[entry][0] += source.L;
    entryLabSum[entry][1] += source.a;
    entryLabSum[entry][2] += source.b;
  }
  reduction.meanDeltaE = error / static_cast<double>(picture.slotOfPixel.size());
  reduction.colours.clear();
  for (std::size_t e = 0; e < entryStitches.size(); ++e) {
    if (entryStitches[e] == 0) continue;
    const auto stitches = static_cast<double>(entryStitches[e]);
    const Lab mean(entryLabSum[e][0] / stitches, entryLabSum[e][1] / stitches, entryLabSum[e][2] / stitches);
    reduction.colours.push_back({palette.colour[e], palette.thread[e], entryStitches[e], entryError[e] / stitches,
                                 Ciede2000(mean, LabFromColour(palette.colour[e]))});
  }
}

}  // namespace

struct ReductionCache::Stages {
  Picture sized;
  std::optional<PictureColours> colours;
  std::optional<PaletteKey> paletteKey;
  Palette palette;
  std::optional<CandidateTable> tables[3];  // by Choice
  std::optional<std::pair<Choice, std::size_t>> assignmentKey;
  std::optional<Assignment> assignment;

  const PictureColours& Colours(const Work& work) {
    if (!colours) colours = CountPictureColours(sized, work);
    return *colours;
  }

  const Palette& PaletteFor(const ReductionSettings& settings) {
    PaletteKey key = KeyOf(settings);
    if (paletteKey == key) return palette;
    palette = MakePalette(key);
    paletteKey = std::move(key);
    for (std::optional<CandidateTable>& table : tables) table.reset();
    assignment.reset();
    assignmentKey.reset();
    return palette;
  }

  const CandidateTable& Table(Choice choice, const Work& work) {
    std::optional<CandidateTable>& table = tables[static_cast<std::size_t>(choice)];
    if (!table) table = BuildCandidateTable(*colours, palette, choice, work);
    return *table;
  }

  const Assignment& AssignmentFor(Choice choice, std::size_t count, const Work& work) {
    // Each colour taking its own nearest does not depend on the count.
    const std::pair<Choice, std::size_t> key{choice, choice == Choice::kEachOwn ? 0 : count};
    if (assignmentKey == key) return *assignment;
    assignmentKey.reset();
    assignment.reset();
    assignment = Assign(*colours, Table(choice, work), palette, choice, count, work);
    assignmentKey = key;
    return *assignment;
  }
};

ReductionCache::ReductionCache(Picture sized) : stages_(std::make_unique<Stages>()) {
  CheckPixels(sized);
  stages_->sized = std::move(sized);
}

ReductionCache::ReductionCache(ReductionCache&&) noexcept = default;
ReductionCache& ReductionCache::operator=(ReductionCache&&) noexcept = default;
ReductionCache::~ReductionCache() = default;

const Picture& ReductionCache::Sized() const { return stages_->sized; }

Reduction ReductionCache::Reduce(const ReductionSettings& settings) {
  CheckSettings(settings);
  const Picture& sized = stages_->sized;
  Reduction reduction;
  reduction.picture.width = sized.width;
  reduction.picture.height = sized.height;
  if (sized.Empty()) return reduction;

  const Work work = WorkOf(settings);
  const PictureColours& colours = stages_->Colours(work);
  const Palette& palette = stages_->PaletteFor(settings);
  const auto count = static_cast<std::size_t>(settings.colours);
  const Choice choice = ChoiceFor(colours.colours.size(), count);
  const Assignment& assignment = stages_->AssignmentFor(choice, count, work);
  const CandidateTable& table = stages_->Table(choice, work);

  SlotPicture picture;
  picture.width = sized.width;
  picture.height = sized.height;
  picture.colourOfPixel = colours.colourOfPixel;
  picture.sourceLab = colours.lab;
  picture.slotLab = SlotLabs(assignment.slotRow, table, palette);
  picture.slotOfPixel.resize(colours.colourOfPixel.size());
  for (std::size_t p = 0; p < picture.slotOfPixel.size(); ++p)
    picture.slotOfPixel[p] = assignment.slotOfColour[static_cast<std::size_t>(colours.colourOfPixel[p])];
  work.CheckStop();
  if (settings.dither) photo::Dither(picture, table.cells, *assignment.near);

  std::vector<std::size_t> slotRow = assignment.slotRow;
  std::vector<bool> refitted(slotRow.size(), false);
  if (settings.minArea > 1) {
    // The clean-up leaves each slot with stitches of other colours, so each then takes the thread
    // that suits its stitches now, and edge stitches move to whichever side suits them better.
    reduction.cleanedStitches = photo::CleanUpSmallAreas(picture, settings.minArea, work);
    if (reduction.cleanedStitches > 0) {
      RefitSlots(picture, table.cells, table.table, slotRow, work);
      picture.slotLab = SlotLabs(slotRow, table, palette);
      for (std::size_t s = 0; s < slotRow.size(); ++s) refitted[s] = slotRow[s] != assignment.slotRow[s];
      photo::MoveEdgeStitches(picture, settings.minArea, work);
    }
  }

  std::vector<std::size_t> slotEntry;
  slotEntry.reserve(slotRow.size());
  for (const std::size_t row : slotRow) slotEntry.push_back(table.candidates[row]);
  reduction.picture.pixels.reserve(sized.pixels.size());
  for (const std::uint8_t slot : picture.slotOfPixel) reduction.picture.pixels.push_back(palette.colour[slotEntry[slot]]);
  SumUp(picture, assignment, refitted, slotEntry, palette, reduction);
  reduction.confettiShare = photo::ConfettiShare(picture);
  return reduction;
}

Reduction ReduceToThreads(const Picture& sized, const ReductionSettings& settings) {
  CheckSettings(settings);  // before the picture is copied
  return ReductionCache(sized).Reduce(settings);
}

}  // namespace kanvik
