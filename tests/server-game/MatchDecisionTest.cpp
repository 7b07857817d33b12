// Deciding a match from each side's rows alone: who wins, loses or draws, and the moments
// the outcome is not certain yet.

#include "game/MatchDecision.h"

#include <gtest/gtest.h>

#include "GamePrinters.h"

namespace wrs {
namespace {

constexpr auto V = Outcome::Victory;
constexpr auto D = Outcome::Defeat;
constexpr auto X = Outcome::Draw;
using Outcomes = std::optional<std::vector<Outcome>>;
// No value means the outcome is not certain yet and the match goes on.
const Outcomes kOpen = std::nullopt;

struct Case {
  const char* label;
  // The row with the find counts as used and 0 means not found: {4, 4} found it in the fourth row,
  // {10, 0} ran out of rows.
  std::vector<SideProgress> sides;  // {rows used, found at}
  bool timeUp;
  Outcomes expected;
};

// With no rival a find decides at once, whichever row it is in; a loss needs ten used rows or the
// end of time.
TEST(MatchDecision, SinglePlayer) {
  const Case cases[] = {
      {"rows left", {{3, 0}}, false, kOpen},
      {"found", {{4, 4}}, false, Outcomes{{V}}},
      {"found in the last row", {{10, 10}}, false, Outcomes{{V}}},
      {"ten rows without it", {{10, 0}}, false, Outcomes{{D}}},
      {"time up", {{2, 0}}, true, Outcomes{{D}}},
      {"found, then time up", {{2, 2}}, true, Outcomes{{V}}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecideOutcome(c.sides, c.timeUp), c.expected) << c.label;
}

// Outcomes follow the order of the sides. A find in row 3 wins once the rival has used three rows
// without one: against {2, 0} the match stays open, because the rival's third row could still
// draw. At time up, rows without a find do not matter, so {5, 0} and {2, 0} draw.
TEST(MatchDecision, TwoPlayers) {
  const Case cases[] = {
      {"nobody found it yet", {{3, 0}, {4, 0}}, false, kOpen},
      {"finder waits for a rival with fewer rows", {{3, 3}, {2, 0}}, false, kOpen},
      {"rival reaches as many rows without it", {{3, 3}, {3, 0}}, false, Outcomes{{V, D}}},
      {"rival had used more rows already", {{7, 0}, {5, 5}}, false, Outcomes{{D, V}}},
      {"rival finds it in fewer rows", {{3, 3}, {2, 2}}, false, Outcomes{{D, V}}},
      {"both in the same row", {{4, 4}, {4, 4}}, false, Outcomes{{X, X}}},
      {"found in the last row, rival one short", {{10, 10}, {9, 0}}, false, kOpen},
      {"found in the last row, rival out of rows", {{10, 10}, {10, 0}}, false, Outcomes{{V, D}}},
      {"one out of rows, the other playing", {{10, 0}, {9, 0}}, false, kOpen},
      {"both out of rows", {{10, 0}, {10, 0}}, false, Outcomes{{X, X}}},
      {"time up, lone finder", {{6, 6}, {2, 0}}, true, Outcomes{{V, D}}},
      {"time up, lone finder second", {{1, 0}, {6, 6}}, true, Outcomes{{D, V}}},
      {"time up, nobody found it", {{5, 0}, {2, 0}}, true, Outcomes{{X, X}}},
      {"time up, both found it", {{2, 2}, {3, 3}}, true, Outcomes{{V, D}}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecideOutcome(c.sides, c.timeUp), c.expected) << c.label;
}

}  // namespace
}  // namespace wrs
