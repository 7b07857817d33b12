#pragma once
// What the match side calls on screens and on the HTTP API client. Screens in later
// folders implement these; the match side finds them by object name and never depends on
// those folders.

#include <string>
#include <vector>

#include "match/Rows.h"
#include "platform/Clock.h"

namespace wr::match {

// The no-connection panel that every scene controller shows (the watchdog and the busy
// overlay open it). On "Canvas-Loading" it is all the match side calls.
class NoConnectionPanel {
public:
  virtual ~NoConnectionPanel() = default;
  virtual void OpenUI_Panel_NoConnection() = 0;
};

// The HTTP API client on "Gamemanager".
class MatchApi {
public:
  virtual ~MatchApi() = default;
  virtual void OpenErrorconnection() = 0;  // the general-error panel of the active scene
  virtual void GetUserInfo() = 0;          // profile refresh
};

// The main menu controller on "Canvas_MainMenu", as matchmaking drives it: into a match
// scene, the match-result notification, the busy overlay.
class MainMenuMatchmaking : public virtual NoConnectionPanel {
public:
  virtual void OpenSingleplayer() = 0;
  virtual void OpenMultiPlayScene() = 0;
  virtual void BackBtn() = 0;
  virtual void OpenUI_MatchNotification(int type) = 0;  // 2 win, 1 loss, 0 draw
  virtual void ShowLoading(bool shown) = 0;             // its UI_Loading overlay
};

// A match header (the compact one and the extended one).
class MatchHeaderView {
public:
  virtual ~MatchHeaderView() = default;
  virtual void SetOwnRow(const std::vector<int>& codes) = 0;
  virtual void SetRivalRow(const std::vector<int>& codes) = 0;
  virtual void setRivalMatrixRows() = 0;
  virtual void SetOwnMatrixRows() = 0;
  virtual platform::WallTime matchEnd() const = 0;  // in server time
};

// The match scene controller on "Canvas_Multiplayer" or "Canvas_Singleplayer", as the
// match events drive it: result panels, the wrong-word notice, the headers' rows.
class MatchScenePlay : public virtual NoConnectionPanel {
public:
  virtual void OpenUI_ResultWin() = 0;
  virtual void OpenUI_ResultLose() = 0;
  virtual void OpenUI_ResultLose2() = 0;
  virtual void OpenUI_ResultDraw() = 0;
  virtual void OpenUI_ResultNoMoreTries() = 0;
  virtual void OpenUI_ResultFindWord() = 0;
  virtual void OpenUI_ResultLoseFindWord() = 0;
  virtual void OpenUI_WrongWord() = 0;
  virtual void OpenUI_MatchNotification(int type) = 0;
  virtual void ShowLoading(bool shown) = 0;       // its UI_Loading overlay
  virtual MatchHeaderView* Header() = 0;          // UI_Header_Multiplayer
  virtual MatchHeaderView* ExtendedHeader() = 0;  // UI_Header_MultiplayerExtended
};

// The word board on "GameHandler".
class WordBoardView {
public:
  virtual ~WordBoardView() = default;
  virtual void SetWordsStatus(const std::vector<int>& codes) = 0;
  virtual void ResetRow() = 0;
  // The player's rows as the server has them (a fetched match): rows scored while the
  // link was down are coloured, and after a reconnect a guess whose answer was lost can
  // be sent again.
  virtual void SetOwnMatrixRows(const std::vector<Rows>& rows, bool afterReconnect) = 0;
  virtual void Ability_CorrectWords(const std::string& letter, int index) = 0;
  virtual void Ability_IncludedWords(const std::vector<std::string>& letters) = 0;
  virtual void Ability_WrongWords(const std::vector<std::string>& letters) = 0;
};

}  // namespace wr::match
