#pragma once

#include "game/GamePorts.h"

namespace wrs {

// Rules for what a finished match is worth (written down in the server README):
//   victory: the league's prize gold, 20 + 10 * league experience (single-player: 10),
//            3 standing points;
//   draw:    the entry fee back, 5 experience, 1 standing point;
//   defeat:  nothing.
// A single-player match is written in the history with the player as the other side.
// A side whose goldWon or xpGained the match side filled in (nonzero) keeps that value.
struct MatchRules {
  static int VictoryXp(int matchType);
  static constexpr int kDrawXp = 5;
  static constexpr int kVictoryPoints = 3;
  static constexpr int kDrawPoints = 1;
  // Adds `gained` experience; level L is complete at y + x * L and rolls over.
  static XpChange AddXp(int level, int xp, int gained, int x, int y);
};

}  // namespace wrs
