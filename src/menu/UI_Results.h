#pragma once
// The match history panel (on the main menu's UI_Results): a paged list of the player's
// matches, rebuilt each time the panel is shown.
//
// The scene sets ResultParent (the content), ResultList (the scroll view, a fixed
// height) and the row template ResultBtn (an object with a ResultElement).

#include "menu/ListRows.h"
#include "platform/Component.h"
#include "platform/Engine.h"

namespace wr::net {
class HistoryLists;
}

namespace wr::menu {

class UI_Results final : public platform::Component {
public:
  net::HistoryLists* HistoryLists = nullptr;
  int ListStartNum = 0;
  int ListEndNum = 0;
  platform::GameObject* ResultParent = nullptr;
  platform::GameObject* ResultList = nullptr;
  platform::ObjectTemplate ResultBtn;
  platform::GameObject* EmptyNote = nullptr;  // shown while there is no match to list

  static constexpr float kRowHeight = 150;

  void createBestScoreUserLeaderboard();
  void checkBestScoreUserListPos();

protected:
  void OnShow() override;
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  ListRows Rows() const { return {ResultParent, ResultList, kRowHeight}; }
  int Count() const;
  void AddRows(int start, int end);

  platform::Vec2 seen_{-1, -1};
};

}  // namespace wr::menu
