#pragma once
// Bot rivals: a side with a name, a level near its rival's, a record fitting the league,
// an avatar, and a guessing brain of the league's strength.

#include <random>

#include "game/Match.h"
#include "game/Words.h"

namespace wrs {

// Levels a bot's may differ from its rival's by, either way (never below 1).
inline constexpr int kBotLevelSpread = 2;

// A bot for league 0, 1 or 2 against a player of `rivalLevel`, wearing an avatar below
// avatarCount (none when 0).
Side NewBotSide(const Lexicon& lexicon, int league, int rivalLevel, int avatarCount, std::mt19937_64& rng);

}  // namespace wrs
