/*
 * Checks how ParseStash turns a typed list or a thread-list CSV into threads of the DMC range, and
 * what it throws otherwise. Results are compared as thread numbers through NumbersOf, while
 * refused items are read from the caught UnknownThreadsError. Each table case is traced by its
 * list, so a failure shows the input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "threads/stash.h"
#include "threads/thread_range.h"

namespace kanvik {
namespace {

// The stash's threads by their numbers, in the order the list gives them.
std::vector<std::string> NumbersOf(std::string_view list) {
  std::vector<std::string> numbers;
  // ParseStash gives positions in the range, which At turns back into threads.
  for (const int thread : ParseStash(list, DmcRange())) numbers.emplace_back(DmcRange().At(thread).number);
  return numbers;
}

using Numbers = std::vector<std::string>;

TEST(Stash, TakesNumbersNamesAndSeveralThreadsALine) {
  struct Case {
    const char* list;
    Numbers threads;
  };
  // A thread listed twice counts once, at its first place. The byte order mark is a separate
  // literal because a hex escape would swallow the digits of 310.
  const Case cases[] = {
      {"310\n321\n", {"310", "321"}},
      {"# mine\n\n  DMC 310 \r\ndmc 321\r\n", {"310", "321"}},
      {"Blanc\nEcru\nwhite\n", {"White", "Ecru"}},
      {"Snow White\nblack\n", {"B5200", "310"}},
      {"310 Black\nDMC 321 Red\n3865 Winter White\n", {"310", "321", "3865"}},
      {"310, 321\n", {"310", "321"}},
      {"310;321; 3865 ,\n", {"310", "321", "3865"}},
      {"310 321 DMC 3865\n", {"310", "321", "3865"}},
      {"310, Blanc, 321 Red, 310\n", {"310", "White", "321"}},
      {"\xEF\xBB\xBF" "310\n", {"310"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(NumbersOf(c.list), c.threads);
  }
}

TEST(Stash, TakesTheProgramsThreadListCsvPassingOverTheCloth) {
  const char* legend =
      "entry,symbol,thread,name,r,g,b,delta_e,stitches,metres,skeins\r\n"
      "0,0,,,255,255,255,,0,0.00,0\r\n"
      "1,1,310,Black,0,0,0,0.00,50,1.69,1\r\n"
      "2,2,3865,\"Winter, White\",249,247,241,0.40,50,1.69,1\r\n"
      "3,3,310,Black,0,0,0,2.00,50,1.69,1\r\n";
  // The second 310 row adds nothing, and the quoted comma in "Winter, White" must not shift the
  // fields.
  EXPECT_EQ(NumbersOf(legend), (Numbers{"310", "3865"}));
  // The header alone, the cloth alone: no thread.
  EXPECT_THROW(NumbersOf("entry,symbol,thread,name\r\n0,0,,\r\n"), EmptyStashError);
}

TEST(Stash, NamesEveryItemItCannotTake) {
  struct Case {
    const char* list;
    Numbers unknown;
  };
  // Unknown items are expected once each, in order of first appearance: 9999 and x, though both
  // come twice.
  const Case cases[] = {
      {"310\n9999\nx\n9999, x\n", {"9999", "x"}},
      {"310 Red\n", {"310 Red"}},        // a name that is not the thread's
      {"310, 321 9999\n", {"321 9999"}},  // one bad number spoils its item only
      {"Blanc Black\n", {"Blanc Black"}},
      {"entry,symbol,thread\n1,1,9999\n", {"9999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    try {
      ParseStash(c.list, DmcRange());
      // Reached only when ParseStash returns without throwing.
      ADD_FAILURE() << "taken";
    } catch (const UnknownThreadsError& error) {
      EXPECT_EQ(error.Numbers(), c.unknown);
    }
  }
  EXPECT_THROW(ParseStash("# nothing\n\n , ;\n", DmcRange()), EmptyStashError);
}

}  // namespace
}  // namespace kanvik
