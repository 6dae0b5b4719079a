#include "chart/legend.h"

#include <charconv>

#include "threads/thread_table.h"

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
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void AppendLine(std::string& out, const EntryThread& entry) {
  const Thread& thread = DmcThreads()[static_cast<std::size_t>(entry.match.thread)];
  AppendNumber(out, entry.entry);
  out += ',';
  AppendNumber(out, entry.symbol);
  out += ',';
  out += CsvField(thread.number);
  out += ',';
  out += CsvField(thread.name);
  for (const int channel : {RedOf(thread.colour), GreenOf(thread.colour), BlueOf(thread.colour)}) {
    out += ',';
    AppendNumber(out, channel);
  }
  out += ',';
  AppendFixed2(out, entry.match.deltaE);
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
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string LegendCsv(const Engine& engine, const ThreadUseSettings& use) {
  std::string csv(kLegendHeader);
  csv += kLineEnd;
  for (const EntryThread& entry : EntryThreads(engine, use)) AppendLine(csv, entry);
  return csv;
}

}  // namespace kanvik
