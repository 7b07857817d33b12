#pragma once
// What the HTTP API client calls on screens and on services of later folders. Those
// folders implement these; the client finds them by object name and never depends on
// those folders.

#include <string>

#include "match/MatchSeams.h"

namespace wr::net {

// Any scene controller that shows the two connection panels.
class ErrorPanels : public virtual match::NoConnectionPanel {
public:
  virtual void OpenUI_Panel_GeneralError() = 0;
};

// The loading scene controller on "Canvas-Loading".
class LoadingCanvasPanels : public virtual ErrorPanels {
public:
  virtual void OpenUI_Panel_Update() = 0;
  virtual void OpenUI_Panel_ServerDown() = 0;
  // The stored account's token cannot be read (its key is missing or damaged): the player
  // waits for the key to come back, or starts over as a new guest.
  virtual void OpenUI_Panel_SavedAccount() = 0;
};

// The header strip of the main menu (`Header` on "UI_Header").
class HeaderView {
public:
  virtual ~HeaderView() = default;
  virtual void setTextsValue() = 0;
  virtual void SetAvatar(int avatarId) = 0;
};

// The gold number of a match header.
class GoldView {
public:
  virtual ~GoldView() = default;
  virtual void setGoldNum() = 0;
};

// The player-stats screen (`UI_State`), refreshed from the profile.
class PlayerStatsView {
public:
  virtual ~PlayerStatsView() = default;
  virtual void SetInfo() = 0;
  // A new display name that was not sent, because the server would refuse it: the
  // screen tells the player what is wrong with it.
  virtual void NameRefused(const std::string& name) = 0;
};

// Another player's profile screen (`UI_OtherPlayerStats`).
class OtherPlayerStatsView {
public:
  virtual ~OtherPlayerStatsView() = default;
  virtual void SetInfo(int avatar, int loss, int win, const std::string& DisplayName, int level) = 0;
};

// The shop's avatar grid (`Shop` on the main menu's UI_Shop).
class AvatarGridView {
public:
  virtual ~AvatarGridView() = default;
  virtual void SetAvatarList() = 0;
};

// The main menu controller on "Canvas_MainMenu", as the account, records and avatar
// answers drive it: leaderboards, history and its badge, profiles, the avatar grid, the
// restart after an account change and the question before a sign-in code is used.
class MainMenuRecords : public virtual ErrorPanels {
public:
  virtual void OpenUI_OtherPlayerStats() = 0;
  virtual void OpenUI_Leaderboards(int index) = 0;
  virtual void OpenUI_Results() = 0;
  virtual void ChangeImageNotificationStatus(int count) = 0;
  virtual void HideLoading() = 0;  // its UI_Loading overlay
  virtual void OpenLoading() = 0;  // back to the loading scene, long-lived objects gone
  virtual void BackBtn() = 0;
  virtual HeaderView* Header() = 0;                      // on its UI_Header
  virtual PlayerStatsView* PlayerStats() = 0;            // on its UI_PlayerStats
  virtual OtherPlayerStatsView* OtherPlayerStats() = 0;  // on its UI_OtherPlayerStats
  virtual AvatarGridView* AvatarGrid() = 0;              // on its UI_Shop
  // A sign-in code that this client did not ask for: the player decides whether it may
  // replace the stored account (it goes to SetRegisterGmail only on a yes).
  virtual void ConfirmAccountLink(const std::string& code) = 0;
  // The server refused a sign-in link's code: the player hears that the link did not work.
  virtual void OpenUI_PanelLinkRefused() = 0;
};

// The match scene controller on "Canvas_Multiplayer" / "Canvas_Singleplayer", as the
// profile answer drives it: the gold of its header and its busy overlay.
class MatchSceneProfile : public virtual ErrorPanels {
public:
  virtual GoldView* HeaderGold() = 0;  // its UI_Header_Multiplayer
  virtual void HideLoading() = 0;
};

// The push-service login on "Gamemanager" (the push wrapper implements it). The profile
// answer calls it; while no component implements it, nothing happens.
class PushLogin {
public:
  virtual ~PushLogin() = default;
  virtual void SetLogin() = 0;
};

}  // namespace wr::net
