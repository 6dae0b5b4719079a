#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "threads/colour_science.h"
#include "threads/thread_match.h"
#include "threads/thread_table.h"

namespace kanvik {

/// Another name a thread goes by in other programs' files and lists: DMC's White is written
/// "Blanc" (on DMC's own labels) as often as "White".
struct ThreadAlias {
  std::string_view alias;
  std::string_view number;  // as the range numbers it
};

/// One maker's threads as data: the brand the outputs name, the threads in the maker's order,
/// the other names some go by, and their CIELAB values. A second brand is another range, not
/// another code path.
class ThreadRange {
 public:
  ThreadRange(std::string_view brand, std::span<const Thread> threads, std::span<const ThreadAlias> aliases = {});

  std::string_view Brand() const { return brand_; }
  std::span<const Thread> Threads() const { return threads_; }
  const Thread& At(int index) const { return threads_[static_cast<std::size_t>(index)]; }
  std::span<const Lab> Labs() const { return labs_; }
  /// The index of the thread numbered `number` or going by it as another name (letters in any
  /// case, "DMC " before it allowed), or -1.
  int Find(std::string_view number) const;
  /// The nearest thread of the whole range (index into Threads()).
  ThreadMatch Nearest(Colour colour) const { return matcher_.Nearest(LabFromColour(colour)); }

 private:
  std::string_view brand_;
  std::span<const Thread> threads_;
  std::span<const ThreadAlias> aliases_;
  std::vector<Lab> labs_;
  ThreadMatcher matcher_;
};

/// DMC six-strand embroidery floss, the range the program names its colours by.
const ThreadRange& DmcRange();

/// The threads a pattern may be stitched in: a whole range, or the part of it a stitcher has.
class ThreadSelection {
 public:
  /// Every thread of the range.
  explicit ThreadSelection(const ThreadRange& range);
  /// Only the listed threads (indices into the range, each once, in any order).
  ThreadSelection(const ThreadRange& range, std::vector<int> allowed);

  const ThreadRange& Range() const { return *range_; }
  /// The indices allowed, in the range's order.
  const std::vector<int>& Allowed() const { return allowed_; }
  /// The nearest allowed thread (index into the range); a tie goes to the one listed first.
  ThreadMatch Nearest(Colour colour) const;

 private:
  const ThreadRange* range_;
  std::vector<int> allowed_;
  ThreadMatcher matcher_;
};

}  // namespace kanvik
