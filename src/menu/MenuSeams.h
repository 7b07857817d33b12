#pragma once
// What the menu calls on screens and services of later folders (leaderboard lists, the
// shop, avatars, news panel, ads, analytics). Those folders implement these; the menu
// finds them on the objects named in each comment and skips the call when none is there.

#include <string>

namespace wr::menu {

// On the menu's UI_Leaderboards: builds the two leaderboard lists.
class LeaderboardLists {
public:
  virtual ~LeaderboardLists() = default;
  virtual void createWeeklyBestScoreUserLeaderboard() = 0;
  virtual void createBestScoreUserLeaderboard() = 0;
};

// On the menu's UI_Shop: the tab switch.
class ShopTabs {
public:
  virtual ~ShopTabs() = default;
  virtual void EnablePanel(int index) = 0;
};

// On the menu's UI_PanelBuyAvatar: the avatar that the confirmation offers.
class BuyAvatarPanel {
public:
  virtual ~BuyAvatarPanel() = default;
  virtual void SetAvatarId(int id) = 0;
};

// On the menu's UI_PanelNews: fills the panel from the news record.
class NewsPanelView {
public:
  virtual ~NewsPanelView() = default;
  virtual void SetInfo() = 0;
};

// On an avatar picture object (the header's, a list row's): shows an avatar by id, with
// its win, loss or rank frame.
class AvatarPicture {
public:
  virtual ~AvatarPicture() = default;
  virtual void SetAvatar(int id) = 0;
  virtual void setwin(int id) = 0;
  virtual void setLose(int id) = 0;
  virtual void SetBag(int Rank) = 0;
};

// On "Gamemanager": the ad coordinator's rewarded video.
class RewardedAds {
public:
  virtual ~RewardedAds() = default;
  virtual void SetPlacementName(const std::string& name) = 0;
  virtual void ShowAdBtn() = 0;
};

}  // namespace wr::menu
