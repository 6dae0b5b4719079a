/*
 * Turns a stash list into thread indices by cutting the text line by line and looking each line up
 * in the range. Unknown lines are gathered to the end, so that one error can name them all.
 */
#include "threads/stash.h"

#include <algorithm>

namespace kanvik {
namespace {

std::string JoinedNumbers(const std::vector<std::string>& numbers) {
  std::string text;
  for (const std::string& number : numbers) text += (text.empty() ? "" : ", ") + number;
  return text;
}

std::string_view Trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

UnknownThreadsError::UnknownThreadsError(const std::vector<std::string>& numbers)
    : Error("Unknown threads in the stash: " + JoinedNumbers(numbers)), numbers_(numbers) {}

std::vector<int> ParseStash(std::string_view text, const ThreadRange& range) {
  std::vector<int> threads;
  std::vector<std::string> unknown;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    // The last line may lack a newline: for "310" end is 3, and the clamp removes 3 characters,
    // not 4.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    const int thread = range.Find(line);
    if (thread < 0)
      unknown.emplace_back(line);
    else if (std::find(threads.begin(), threads.end(), thread) == threads.end())
      threads.push_back(thread);
  }
  // Tested before emptiness, so a list of only unknown numbers is reported as unknown, not as
  // empty.
  if (!unknown.empty()) throw UnknownThreadsError(unknown);
  if (threads.empty()) throw EmptyStashError();
  return threads;
}

}  // namespace kanvik
