#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "raster/error.h"
#include "threads/thread_range.h"

namespace kanvik {

/// A stash list naming threads the range does not have. The message names them all.
class UnknownThreadsError : public Error {
 public:
  explicit UnknownThreadsError(const std::vector<std::string>& numbers);
  const std::vector<std::string>& Numbers() const { return numbers_; }

 private:
  std::vector<std::string> numbers_;
};

/// A stash list that names no thread at all.
class EmptyStashError : public Error {
 public:
  EmptyStashError() : Error("The stash lists no thread") {}
};

/// The threads of a stash list: one thread a line, as "310" or "DMC 310", blank lines and
/// lines starting with "#" passed over, spaces around a number allowed. Gives the indices into
/// the range, in the list's order, each once. Throws UnknownThreadsError for numbers the range
/// does not have, and EmptyStashError for a list without any.
std::vector<int> ParseStash(std::string_view text, const ThreadRange& range);

}  // namespace kanvik
