#pragma once
// The question before a player leaves a match, with what leaving costs: alone, the try the
// match took is gone (and when the tries come back if it was the last); online, the match
// goes on without the player and the entry fee stays paid.

#include <optional>
#include <string>

namespace wr::board {

struct LeaveCost {
  bool singleplayer = false;
  int triesLeft = 0;                  // single-player tries after this match's
  std::optional<double> untilRefill;  // seconds until they come back (menu::SecondsUntilRefill)
  std::optional<int> entryFee;        // the league's fee in gold, when known
};

std::string LeaveMatchText(const LeaveCost& cost);

}  // namespace wr::board
