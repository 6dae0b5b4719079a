#include "threads/stash.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_set>

namespace kanvik {
namespace {

std::string JoinedNumbers(const std::vector<std::string>& numbers) {
  std::string text;
  for (const std::string& number : numbers) text += (text.empty() ? "" : ", ") + number;
  return text;
}

constexpr std::string_view kSpaces = " \t\r";

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

/// Names a maker prints on its skeins besides the ones in its range's table: DMC's white is
/// "Blanc" on the band.
struct OtherName {
  std::string_view name;
  std::string_view number;
};
constexpr OtherName kOtherNames[] = {{"Blanc", "White"}};

/// The thread `text` names: its number (the brand before it allowed), its name in the range, or
/// a maker's other name for it; -1 for none.
int ThreadNamed(std::string_view text, const ThreadRange& range) {
  if (const int thread = range.Find(text); thread >= 0) return thread;
  for (const OtherName& other : kOtherNames)
    if (SameText(text, other.name)) return range.Find(other.number);
  const auto threads = range.Threads();
  const auto named = std::find_if(threads.begin(), threads.end(),
                                  [text](const Thread& thread) { return SameText(thread.name, text); });
  return named == threads.end() ? -1 : static_cast<int>(named - threads.begin());
}

/// `text` without the brand as its first word ("DMC 310 Black" is "310 Black").
std::string_view WithoutBrand(std::string_view text, std::string_view brand) {
  if (text.size() > brand.size() && SameText(text.substr(0, brand.size()), brand) &&
      kSpaces.find(text[brand.size()]) != std::string_view::npos)
    return Trimmed(text.substr(brand.size()));
  return text;
}

/// The threads one item of a line names: a thread ("310", "DMC 310", "Ecru", "Blanc", "Snow
/// White"), a number followed by that thread's name ("310 Black"), or numbers apart by spaces
/// ("310 321"). None when some word of it names no thread.
std::optional<std::vector<int>> ThreadsOfItem(std::string_view item, const ThreadRange& range) {
  item = WithoutBrand(Trimmed(item), range.Brand());
  if (item.empty()) return std::vector<int>{};
  if (const int thread = ThreadNamed(item, range); thread >= 0) return std::vector<int>{thread};
  // Numbers, each followed by its thread's name or by the next number.
  std::vector<int> threads;
  while (!item.empty()) {
    const std::size_t space = item.find_first_of(kSpaces);
    const int thread = range.Find(item.substr(0, space));
    if (thread < 0) return std::nullopt;
    threads.push_back(thread);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : Trimmed(item.substr(space));
    if (SameText(rest, range.At(thread).name)) break;
    item = WithoutBrand(rest, range.Brand());
  }
  return threads;
}

/// The fields of one CSV line, a quoted field's doubled quotes made single.
std::vector<std::string> CsvFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

/// The column of the thread in a thread list CSV's header line (entry,symbol,thread,name,...),
/// or none when the line is no such header.
std::optional<std::size_t> ThreadColumn(std::string_view line) {
  const std::vector<std::string> header = CsvFields(line);
  if (header.empty() || header.front() != "entry") return std::nullopt;
  const auto thread = std::find(header.begin(), header.end(), "thread");
  if (thread == header.end()) return std::nullopt;
  return static_cast<std::size_t>(thread - header.begin());
}

/// The lines of `text`, trimmed, without blank lines and "#" comments.
std::vector<std::string_view> ListLines(std::string_view text) {
  // A list saved by a spreadsheet may start with the UTF-8 byte order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.front() != '#') lines.push_back(line);
  }
  return lines;
}

/// The items of the list: each line's, apart by commas or semicolons; for a thread list CSV,
/// each row's thread (none for the cloth's row).
std::vector<std::string> StashItems(const std::vector<std::string_view>& lines) {
  std::vector<std::string> items;
  const std::optional<std::size_t> csvThread = lines.empty() ? std::nullopt : ThreadColumn(lines.front());
  if (csvThread) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> fields = CsvFields(lines[i]);
      if (*csvThread < fields.size()) items.push_back(fields[*csvThread]);
    }
    return items;
  }
  for (std::string_view line : lines) {
    for (;;) {
      const std::size_t end = line.find_first_of(",;");
      items.emplace_back(line.substr(0, end));
      if (end == std::string_view::npos) break;
      line.remove_prefix(end + 1);
    }
  }
  return items;
}

}  // namespace

UnknownThreadsError::UnknownThreadsError(const std::vector<std::string>& numbers)
    : Error("Unknown threads in the stash: " + JoinedNumbers(numbers)), numbers_(numbers) {}

std::vector<int> ParseStash(std::string_view text, const ThreadRange& range) {
  std::vector<int> threads;
  std::vector<std::string> unknown;
  std::unordered_set<std::string> unknownSeen;
  for (const std::string& item : StashItems(ListLines(text))) {
    const std::optional<std::vector<int>> named = ThreadsOfItem(item, range);
    if (!named) {
      const std::string name(Trimmed(item));
      if (unknownSeen.insert(name).second) unknown.push_back(name);
      continue;
    }
    for (const int thread : *named)
      if (std::find(threads.begin(), threads.end(), thread) == threads.end()) threads.push_back(thread);
  }
  if (!unknown.empty()) throw UnknownThreadsError(unknown);
  if (threads.empty()) throw EmptyStashError();
  return threads;
}

}  // namespace kanvik
