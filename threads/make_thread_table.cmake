# Turns the thread table (data/dmc.tsv: number, name, r, g, b; one header line) into a C++
# source, so the program carries the table and reads no data file at run time.
# Usage: cmake -DINPUT=dmc.tsv -DOUTPUT=dmc_table.cpp -P make_thread_table.cmake
file(STRINGS "${INPUT}" lines ENCODING UTF-8)
list(POP_FRONT lines header)
if(NOT header STREQUAL "number\tname\tr\tg\tb")
  message(FATAL_ERROR "${INPUT}: unexpected header line '${header}'")
endif()

set(rows "")
set(count 0)
foreach(line IN LISTS lines)
  math(EXPR lineNumber "${count} + 2")
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields fieldCount)
  if(NOT fieldCount EQUAL 5)
    message(FATAL_ERROR "${INPUT}:${lineNumber}: expected 5 tab-separated fields")
  endif()
  list(GET fields 0 number)
  list(GET fields 1 name)
  list(GET fields 2 red)
  list(GET fields 3 green)
  list(GET fields 4 blue)
  if(NOT number MATCHES "^[A-Za-z0-9]+$" OR NOT name MATCHES "^[A-Za-z0-9 '()/.-]+$")
    message(FATAL_ERROR "${INPUT}:${lineNumber}: unexpected characters in '${number}' or '${name}'")
  endif()
  foreach(channel IN ITEMS ${red} ${green} ${blue})
    if(NOT channel MATCHES "^[0-9]+$" OR channel GREATER 255)
      message(FATAL_ERROR "${INPUT}:${lineNumber}: colour channel '${channel}' is not 0-255")
    endif()
  endforeach()
  string(APPEND rows "    {\"${number}\", \"${name}\", MakeColour(${red}, ${green}, ${blue})},\n")
  math(EXPR count "${count} + 1")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Generated from dmc.tsv by make_thread_table.cmake; do not edit.
// Color data: craft-color-codes by MakeBead (https://makebead.com), CC BY 4.0; see data/README.md.
#include <array>

#include \"threads/thread_table.h\"

namespace kanvik {
namespace {

constexpr std::array<Thread, ${count}> kDmc{{
${rows}}};

}  // namespace

std::span<const Thread> DmcThreads() { return kDmc; }

}  // namespace kanvik
")
# Only a changed table touches the output, so an unchanged one rebuilds nothing.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
