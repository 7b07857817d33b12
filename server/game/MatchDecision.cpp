/*
 * Turns the sides' row counts into outcomes, returned in the order the sides came in, and keeps no
 * state between calls. An empty optional means undecided, and any number of sides other than one
 * or two stays undecided.
 */
#include "game/MatchDecision.h"

namespace wrs {

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Victory: return "victory";
    case Outcome::Defeat: return "defeat";
    case Outcome::Draw: return "draw";
  }
  return "draw";
}

std::optional<std::vector<Outcome>> DecideOutcome(std::span<const SideProgress> sides, bool timeUp) {
  using V = std::vector<Outcome>;
  if (sides.size() == 1) {
    const auto& s = sides[0];
    if (s.foundAt) return V{Outcome::Victory};
    // The find is tested first, so a word found in row 10 still wins although the rows are used
    // up.
    if (s.rowsUsed >= kRows || timeUp) return V{Outcome::Defeat};
    return std::nullopt;
  }
  if (sides.size() != 2) return std::nullopt;
  const auto& a = sides[0];
  const auto& b = sides[1];
  if (a.foundAt && b.foundAt) {
    if (a.foundAt == b.foundAt) return V{Outcome::Draw, Outcome::Draw};
    return a.foundAt < b.foundAt ? V{Outcome::Victory, Outcome::Defeat} : V{Outcome::Defeat, Outcome::Victory};
  }
  // A lone finder wins once the other can no longer find it in as few rows.
  if (a.foundAt && (b.rowsUsed >= a.foundAt || timeUp)) return V{Outcome::Victory, Outcome::Defeat};
  if (b.foundAt && (a.rowsUsed >= b.foundAt || timeUp)) return V{Outcome::Defeat, Outcome::Victory};
  if (a.foundAt || b.foundAt) return std::nullopt;
  if ((a.rowsUsed >= kRows && b.rowsUsed >= kRows) || timeUp) return V{Outcome::Draw, Outcome::Draw};
  return std::nullopt;
}

}  // namespace wrs
