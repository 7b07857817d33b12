#pragma once
// Bot rivals: a side with a name, level, record and avatar fitting the league, and a
// guessing brain of its own.

#include <random>

#include "game/Match.h"
#include "game/Words.h"

namespace wrs {

// A bot for league 0, 1 or 2 wearing an avatar below avatarCount (none when 0).
Side NewBotSide(const Lexicon& lexicon, int league, int avatarCount, std::mt19937_64& rng);

}  // namespace wrs
