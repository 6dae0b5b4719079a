#pragma once

#include <string>
#include <string_view>

#include "scheme/pattern.h"
#include "threads/thread_use.h"

namespace kanvik {

/// The legend's header line, without its line end.
inline constexpr std::string_view kLegendHeader = "entry,symbol,thread,name,r,g,b,delta_e,stitches,metres,skeins";

/// The thread list as UTF-8 CSV (RFC 4180, CRLF line ends): the header, then one line for each
/// palette entry that occurs in the pattern, in entry order: the entry, the symbol it shows now,
/// its thread's number, name and colour, the CIEDE2000 difference from the colour the entry
/// stands for to the thread (PatternThread::deltaE: the picture's mean colour over the entry's
/// stitches, where the pattern keeps the picture; 2 decimals),
/// the stitches, the metres of single strand (2 decimals) and the skeins to buy. The entry that
/// shows the blank symbol is the cloth: no thread, name or difference, its own colour, and no
/// stitches, metres or skeins.
std::string LegendCsv(const Pattern& pattern, const ThreadUseSettings& use);

/// A CSV field as RFC 4180 writes it: in double quotes, with inner quotes doubled, when it holds a
/// comma, a quote or a line break; as it is otherwise.
std::string CsvField(std::string_view text);

}  // namespace kanvik
