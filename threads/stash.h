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

/// The threads of a stash list, as a stitcher writes one or as Kanvik wrote it:
///   - lines of threads, each apart by commas or semicolons: a number ("310", "DMC 310"), a
///     name ("Ecru", "Blanc", "Snow White"), a number and its thread's name ("310 Black"), or
///     numbers apart by spaces ("310 321"); blank lines and lines starting with "#" passed over;
///   - or the program's thread list CSV (a header starting "entry," with a "thread" column), of
///     which each row's thread is taken, the cloth's empty one passed over.
/// Gives the indices into the range, in the list's order, each once. Throws UnknownThreadsError
/// for items that name no thread of the range (each named once), and EmptyStashError for a
/// list without any.
std::vector<int> ParseStash(std::string_view text, const ThreadRange& range);

}  // namespace kanvik
