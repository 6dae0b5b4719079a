/*
 * Builds the thread list as CSV text. LegendCsv takes the entries from EntryThreads and their
 * colours from ThreadColours, then has AppendLine add one record per entry to a single growing
 * string. The helpers append in place, and text fields pass through CsvField first.
 */
#include "chart/legend.h"

#include <charconv>

#include "threads/entry_threads.h"

namespace kanvik {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Fixed-point with two decimals, the same in every locale (the window runs under the user's).
void AppendFixed2(std::string& out, double value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  out.append(digits, result.ptr);
}

template <typename Number>
void AppendNumber(std::string& out, Number value) {
  // A 64-bit integer takes at most 20 characters with its sign, so 24 are enough.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// The field order must match kLegendHeader. Without a thread its fields stay empty but their
// commas are still written, so later columns keep their places.
void AppendLine(std::string& out, const EntryThread& entry, Colour colour) {
  AppendNumber(out, entry.entry);
  out += ',';
  AppendNumber(out, entry.symbol);
  out += ',';
  if (entry.thread) out += CsvField(entry.thread->number);
  out += ',';
  if (entry.thread) out += CsvField(entry.thread->name);
  for (const int channel : {RedOf(colour), GreenOf(colour), BlueOf(colour)}) {
    out += ',';
    AppendNumber(out, channel);
  }
  out += ',';
  if (entry.thread) AppendFixed2(out, entry.thread->deltaE);
  out += ',';
  AppendNumber(out, entry.stitches);
  out += ',';
  AppendFixed2(out, entry.metres);
  out += ',';
  AppendNumber(out, entry.skeins);
  out += kLineEnd;
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    // Doubles an inner quote: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string LegendCsv(const Pattern& pattern, const ThreadUseSettings& use) {
  std::string csv(kLegendHeader);
  csv += kLineEnd;
  const std::vector<EntryThread> entries = EntryThreads(pattern, use);
  const std::array<Colour, kPaletteSize> colours = ThreadColours(pattern);
  // Colours are indexed by entry number, not by position in the list, which skips entries that
  // don't occur.
  for (const EntryThread& entry : entries) AppendLine(csv, entry, colours[static_cast<std::size_t>(entry.entry)]);
  return csv;
}

}  // namespace kanvik
