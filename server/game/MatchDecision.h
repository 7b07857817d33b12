#pragma once
// Who won, lost or drew, and when that is certain: a pure function of each side's rows,
// so the rules can be read and tested apart from matchmaking, timers and sessions.

#include <optional>
#include <span>
#include <vector>

namespace wrs {

inline constexpr int kRows = 10;  // rows each player has in a match

enum class Outcome { Victory, Defeat, Draw };

// The stored and sent name: "victory", "defeat" or "draw".
const char* OutcomeName(Outcome outcome);

// One side of a match as the rules see it.
struct SideProgress {
  int rowsUsed = 0;
  int foundAt = 0;  // the row count at which the word was found; 0 while not found
};

// Every side's outcome, in side order, once the match is decided; nullopt while it goes
// on. One side is single-player: the word found wins; ten rows without it, or the end of
// the time, lose. Two sides: the first to find it in fewer rows wins, equal rows draw;
// a lone finder wins once the rival has used as many rows without it, or the time is up;
// nobody finding it draws once both have used every row, or the time is up.
std::optional<std::vector<Outcome>> DecideOutcome(std::span<const SideProgress> sides, bool timeUp);

}  // namespace wrs
