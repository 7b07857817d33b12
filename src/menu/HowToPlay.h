#pragma once
// "How to play", a panel of the main menu: the rules and the numbers of the game, filled
// each time it shows from the settings the server sent (profile on "Gamemanager").
//
// The scene sets the cells of the two tables and the three rule texts; any may be absent.

#include <array>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::menu {

class HowToPlay final : public platform::Component {
public:
  // By MatchType (the three leagues, then single-player): entry fee, prize in gold,
  // trophies and the match clock.
  struct LeagueRow {
    platform::GameObject *fee = nullptr, *prize = nullptr, *trophies = nullptr, *clock = nullptr;
  };
  std::array<LeagueRow, 4> Leagues;
  // By hint type (wrong letters, included letters, a correct letter), then MatchType.
  std::array<std::array<platform::GameObject*, 4>, 3> HintPrices{};
  platform::GameObject* RtlText_Tries = nullptr;
  platform::GameObject* RtlText_Experience = nullptr;
  platform::GameObject* RtlText_Weekly = nullptr;

  void SetInfo();

protected:
  void OnShow() override { SetInfo(); }
};

}  // namespace wr::menu
