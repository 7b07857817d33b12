#pragma once
#include "platform/GameObject.h"

namespace wr::menu {

// One league card of the selector, in the order of MatchType 0, 1, 2.
struct LeaguesItems {
  platform::GameObject* leagues = nullptr;            // the card (scaled and drawn on top)
  platform::GameObject* LeagueEffects = nullptr;      // its highlight, on the focused card only
  platform::GameObject* Reward = nullptr;             // text: gold for the winner
  platform::GameObject* Entrance = nullptr;           // text: entry fee
  platform::GameObject* RewardScoreNumber = nullptr;  // text: trophies for the winner
};

}  // namespace wr::menu
