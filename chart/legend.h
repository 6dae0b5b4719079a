#pragma once

#include <string>
#include <string_view>

#include "scheme/engine.h"
#include "threads/thread_use.h"

namespace kanvik {

/// The legend's header line, without its line end.
inline constexpr std::string_view kLegendHeader = "entry,symbol,thread,name,r,g,b,delta_e,stitches,metres,skeins";

/// The thread list as UTF-8 CSV (RFC 4180, CRLF line ends): the header, then one line for each
/// palette entry that occurs in the picture, in entry order: the entry, the symbol it shows now,
/// its DMC thread's number, name and colour, the CIEDE2000 difference to the thread (2
/// decimals), the stitches, the metres of single strand (2 decimals) and the skeins to buy.
std::string LegendCsv(const Engine& engine, const ThreadUseSettings& use);

/// A CSV field as RFC 4180 writes it: in double quotes, with inner quotes doubled, when it holds a
/// comma, a quote or a line break; as it is otherwise.
std::string CsvField(std::string_view text);

}  // namespace kanvik
