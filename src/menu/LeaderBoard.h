#pragma once
// The leaderboard panel (on the main menu's UI_Leaderboards): an all-time tab (0) and a
// weekly tab (1), each a paged list of rows with the player's own row below it.
//
// The scene sets the two lists' content objects (…LeaderboardParent) and scroll views
// (…List, fixed heights), the row template BetScoreUserBtn (an object with a
// LeaderboardBtn), the own rows ButtonPlayersScore and ButtonWeeklyPlayersScore, and per
// tab its objects: Tbs (the tab shown chosen), DeTbs (the other tab's button), Listobj
// (the list), Player (the own-row area), EmptyNote (says the board has no row yet).

#include <vector>

#include "menu/ListRows.h"
#include "menu/MenuSeams.h"
#include "platform/Component.h"
#include "platform/Engine.h"

namespace wr::net {
class leaderboards;
struct userleaderboardsList;
}  // namespace wr::net

namespace wr::menu {

class LeaderBoard final : public platform::Component, public LeaderboardLists {
public:
  net::leaderboards* leaderboards = nullptr;
  int ListStartNum = 0;
  int ListEndNum = 0;
  platform::GameObject* BestScoreUserLeaderboardParent = nullptr;
  platform::GameObject* BestScoreUserList = nullptr;
  platform::ObjectTemplate BetScoreUserBtn;
  platform::GameObject* ButtonPlayersScore = nullptr;
  platform::GameObject* BestWeeklyScoreUserLeaderboardParent = nullptr;
  platform::GameObject* BestWeeklyScoreUserList = nullptr;
  platform::GameObject* ButtonWeeklyPlayersScore = nullptr;
  std::vector<platform::GameObject*> Tbs, DeTbs, Listobj, Player;
  std::vector<platform::GameObject*> EmptyNote;  // per tab: shown while its board has no row

  static constexpr float kRowHeight = 120;

  void ChangeTabs(int index);
  void createBestScoreUserLeaderboard() override;
  void createWeeklyBestScoreUserLeaderboard() override;
  void checkBestScoreUserListPos();
  void checkWeeklyBestScoreUserListPos();

protected:
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  ListRows Rows(bool weekly) const;
  const std::vector<net::userleaderboardsList>& Records(bool weekly) const;
  void ShowTab(int index);
  void Build(bool weekly);
  void AddRows(bool weekly, int start, int end);
  void CheckPosition(bool weekly);
  void RefreshOwnRow(bool weekly);

  platform::Vec2 seen_[2] = {{-1, -1}, {-1, -1}};  // scroll positions of the last frame
};

}  // namespace wr::menu
