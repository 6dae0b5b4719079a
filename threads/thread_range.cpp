/*
 * Looks threads up by number or by colour, over a whole range or a chosen part of one. A range
 * works out its threads' CIELAB values once, and its matcher searches those. A selection copies
 * the values of its allowed threads into a matcher of its own, then turns the matcher's positions
 * back into range indices. It keeps a pointer to the range, which must outlive it.
 */
#include "threads/thread_range.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace kanvik {
namespace {

std::vector<Lab> LabsOf(std::span<const Thread> threads) {
  std::vector<Lab> labs;
  labs.reserve(threads.size());
  for (const Thread& thread : threads) labs.push_back(LabFromColour(thread.colour));
  return labs;
}

std::vector<Lab> LabsAt(const ThreadRange& range, const std::vector<int>& indices) {
  std::vector<Lab> labs;
  labs.reserve(indices.size());
  for (const int index : indices) labs.push_back(range.Labs()[static_cast<std::size_t>(index)]);
  return labs;
}

std::vector<int> AllIndices(const ThreadRange& range) {
  std::vector<int> indices(range.Threads().size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
  return indices;
}

// The sizes are compared first so that std::equal can't read past the end of `b`.
bool SameNumber(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

// `matcher_` is built from `labs_`, so `labs_` must stay declared before it.
ThreadRange::ThreadRange(std::string_view brand, std::span<const Thread> threads,
                         std::span<const ThreadAlias> aliases)
    : brand_(brand), threads_(threads), aliases_(aliases), labs_(LabsOf(threads)), matcher_(labs_) {}

int ThreadRange::Find(std::string_view number) const {
  number = Trimmed(number);
  // No space is needed after the brand: "DMC310" is searched as "310", while "DMC" alone stays as
  // it is.
  if (number.size() > brand_.size() && SameNumber(number.substr(0, brand_.size()), brand_))
    number = Trimmed(number.substr(brand_.size()));
  for (const ThreadAlias& alias : aliases_)
    if (SameNumber(alias.alias, number)) number = alias.number;
  for (std::size_t i = 0; i < threads_.size(); ++i)
    if (SameNumber(threads_[i].number, number)) return static_cast<int>(i);
  return -1;
}

// DMC's White is "Blanc" on its labels and in the files of Ursa's and DP Software's programs;
// matched by colour instead, it would become B5200, another thread.
constexpr ThreadAlias kDmcAliases[] = {{"Blanc", "White"}};

const ThreadRange& DmcRange() {
  static const ThreadRange range("DMC", DmcThreads(), kDmcAliases);
  return range;
}

ThreadSelection::ThreadSelection(const ThreadRange& range) : ThreadSelection(range, AllIndices(range)) {}

ThreadSelection::ThreadSelection(const ThreadRange& range, std::vector<int> allowed)
    : range_(&range), allowed_([&allowed] {
        // Sorting makes a tie go to the lowest range index: {7, 3, 7} becomes {3, 7}.
        std::sort(allowed.begin(), allowed.end());
        allowed.erase(std::unique(allowed.begin(), allowed.end()), allowed.end());
        return std::move(allowed);
      }()),
      matcher_(LabsAt(range, allowed_)) {}

ThreadMatch ThreadSelection::Nearest(Colour colour) const {
  ThreadMatch match = matcher_.Nearest(LabFromColour(colour));
  // With {3, 7} allowed, position 1 becomes thread 7; an empty selection's -1 is passed through.
  if (match.thread >= 0) match.thread = allowed_[static_cast<std::size_t>(match.thread)];
  return match;
}

}  // namespace kanvik
