#pragma once
// What a bought hint reveals, chosen from what the player has not learned yet.

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/Match.h"

namespace wrs {

struct Hint {
  int type = 0;
  std::vector<std::string> letters;  // UTF-8, one letter each
  std::optional<int> index;          // type 2: the 0-based position of its letter
};

// Type 2: one letter of the answer at a position the player has not scored correct yet.
// Type 1: two letters of the answer, first ones not yet seen marked 1 or 2.
// Type 0: five letters not in the answer, first ones the player has not guessed.
Hint PickHint(const Match& match, const Side& side, int type, std::mt19937_64& rng);

}  // namespace wrs
