#pragma once

#include <cstddef>

namespace kanvik::fuzz {

/// Measures the most memory held at once by the allocations made while it exists, and the largest
/// of them, through the sanitizer's allocation hooks. Built without AddressSanitizer it measures
/// nothing.
class AllocationMeter {
 public:
  AllocationMeter();
  ~AllocationMeter();
  AllocationMeter(const AllocationMeter&) = delete;
  AllocationMeter& operator=(const AllocationMeter&) = delete;

  /// True when this build sees every allocation (checked once with a probe allocation).
  static bool Measures();
  /// The most bytes held at once so far, counting only allocations made since construction.
  std::size_t Peak() const;
  /// The largest single allocation so far.
  std::size_t LargestBlock() const;
  /// Aborts with a report when more than `budget` bytes were held at once.
  void RequirePeakWithin(std::size_t budget, const char* what) const;
  /// Aborts with a report when one allocation was larger than `limit` bytes.
  void RequireLargestBlockWithin(std::size_t limit, const char* what) const;
};

}  // namespace kanvik::fuzz
