#pragma once
// Screen doubles implementing the interfaces the HTTP API client calls; each records
// what was asked of it.

#include <string>
#include <vector>

#include "net/NetSeams.h"
#include "platform/Component.h"

namespace wr::nettest {

struct PanelCounts {
  int generalError = 0;
  int noConnection = 0;
  int update = 0;
  int serverDown = 0;
  int savedAccount = 0;
  int total() const { return generalError + noConnection + update + serverDown + savedAccount; }
};

class FakeLoadingCanvas : public platform::Component, public net::LoadingCanvasPanels {
public:
  PanelCounts panels;
  void OpenUI_Panel_GeneralError() override { ++panels.generalError; }
  void OpenUI_Panel_NoConnection() override { ++panels.noConnection; }
  void OpenUI_Panel_Update() override { ++panels.update; }
  void OpenUI_Panel_ServerDown() override { ++panels.serverDown; }
  void OpenUI_Panel_SavedAccount() override { ++panels.savedAccount; }
};

// Plays both the header and the gold view, so the same double serves the main menu's Header() and
// the match canvas's HeaderGold().
class FakeHeader : public platform::Component, public net::HeaderView, public net::GoldView {
public:
  int texts = 0, gold = 0;
  std::vector<int> avatars;
  void setTextsValue() override { ++texts; }
  void SetAvatar(int avatarId) override { avatars.push_back(avatarId); }
  void setGoldNum() override { ++gold; }
};

class FakePlayerStats : public net::PlayerStatsView {
public:
  int refreshed = 0;
  std::vector<std::string> refusedNames;
  void SetInfo() override { ++refreshed; }
  void NameRefused(const std::string& name) override { refusedNames.push_back(name); }
};

class FakeOtherStats : public net::OtherPlayerStatsView {
public:
  // Keeps the argument order of SetInfo, with loss before win; the record is filled by position.
  struct Info {
    int avatar, loss, win;
    std::string name;
    int level;
  };
  std::vector<Info> shown;
  void SetInfo(int avatar, int loss, int win, const std::string& DisplayName, int level) override {
    shown.push_back({avatar, loss, win, DisplayName, level});
  }
};

class FakeAvatarGrid : public net::AvatarGridView {
public:
  int rebuilt = 0;
  void SetAvatarList() override { ++rebuilt; }
};

class FakeMainMenu : public platform::Component, public net::MainMenuRecords {
public:
  PanelCounts panels;
  int otherStatsOpened = 0, resultsOpened = 0, loadingHidden = 0, loadingOpened = 0, back = 0;
  std::vector<int> leaderboardsOpened;
  std::vector<int> badge;
  FakeHeader header;  // not attached: reached through Header()
  FakePlayerStats stats;
  FakeOtherStats other;
  FakeAvatarGrid grid;
  std::vector<std::string> linkCodes;  // codes the player was asked about
  int linkRefused = 0;

  void OpenUI_Panel_GeneralError() override { ++panels.generalError; }
  void OpenUI_Panel_NoConnection() override { ++panels.noConnection; }
  void OpenUI_OtherPlayerStats() override { ++otherStatsOpened; }
  void OpenUI_Leaderboards(int index) override { leaderboardsOpened.push_back(index); }
  void OpenUI_Results() override { ++resultsOpened; }
  void ChangeImageNotificationStatus(int count) override { badge.push_back(count); }
  void HideLoading() override { ++loadingHidden; }
  void OpenLoading() override { ++loadingOpened; }
  void BackBtn() override { ++back; }
  net::HeaderView* Header() override { return &header; }
  net::PlayerStatsView* PlayerStats() override { return &stats; }
  net::OtherPlayerStatsView* OtherPlayerStats() override { return &other; }
  net::AvatarGridView* AvatarGrid() override { return &grid; }
  void ConfirmAccountLink(const std::string& code) override { linkCodes.push_back(code); }
  void OpenUI_PanelLinkRefused() override { ++linkRefused; }
};

class FakeMatchCanvas : public platform::Component, public net::MatchSceneProfile {
public:
  PanelCounts panels;
  int loadingHidden = 0;
  FakeHeader header;
  void OpenUI_Panel_GeneralError() override { ++panels.generalError; }
  void OpenUI_Panel_NoConnection() override { ++panels.noConnection; }
  net::GoldView* HeaderGold() override { return &header; }
  void HideLoading() override { ++loadingHidden; }
};

}  // namespace wr::nettest
