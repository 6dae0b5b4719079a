#pragma once

#include <cstddef>
#include <vector>

#include "photo/parallel.h"

namespace kanvik::photo {

/// CIEDE2000 from every cell of a picture's colours to every candidate thread, one row per candidate.
class DistanceTable {
 public:
  DistanceTable(std::size_t candidates, std::size_t cells) : cells_(cells), values_(candidates * cells) {}

  std::size_t Candidates() const { return cells_ == 0 ? 0 : values_.size() / cells_; }
  std::size_t Cells() const { return cells_; }
  float* Row(std::size_t candidate) { return values_.data() + candidate * cells_; }
  const float* Row(std::size_t candidate) const { return values_.data() + candidate * cells_; }

 private:
  std::size_t cells_;
  std::vector<float> values_;
};

/// Chooses at most `count` candidates so that the weighted sum over the cells of the distance to the
/// nearest chosen one is as small as local search finds it: greedy starts from each of the eight
/// (with more than 8 to choose, four) candidates best on their own, each followed by swaps of a chosen candidate for
/// another while one lowers the sum; the lowest sum wins (ties to the earlier start). Fewer are chosen when more would not lower it. The result
/// lists candidate numbers in increasing order; ties go to the lower number.
std::vector<std::size_t> ChooseMedians(const DistanceTable& distances, const std::vector<double>& weights,
                                       std::size_t count, const Work& work);

}  // namespace kanvik::photo
