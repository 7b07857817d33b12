#pragma once
// The screen of a match, on "Canvas_Multiplayer" (online) or "Canvas_Singleplayer": its
// panels (results, hints, exit, errors, notices), the stack of open panels for the back
// button, the waiting mode that freezes the board, and the way out of the match scene.
//
// The scene sets every panel object and AnimTime. Panels with an animator ease in and
// out through its booleans "Open" and "Exit" (at once with reduced motion); the others
// open and close at once.

#include <functional>
#include <string>
#include <vector>

#include "match/MatchSeams.h"
#include "net/NetSeams.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::match {
class SocketHandler;
}

namespace wr::board {

class Result;

class Canvas_MultiPlayer final : public platform::Component,
                                 public match::MatchScenePlay,
                                 public net::MatchSceneProfile {
public:
  static constexpr int kTargetFrameRate = 300;
  static constexpr double kWrongWordSeconds = 5.0;
  static constexpr double kNoticePopSeconds = 0.25;

  platform::GameObject* UI_Shop = nullptr;
  platform::GameObject* UI_Header_Multiplayer = nullptr;
  platform::GameObject* UI_Header_MultiplayerExtended = nullptr;
  platform::GameObject* UI_WrongWord = nullptr;
  platform::GameObject* UI_MatchNotification = nullptr;
  platform::GameObject* NotifWin = nullptr;
  platform::GameObject* NotifLoss = nullptr;
  platform::GameObject* NotifDraw = nullptr;
  platform::GameObject* UI_ResultWin = nullptr;
  platform::GameObject* UI_ResultLose2 = nullptr;
  platform::GameObject* UI_ResultLose = nullptr;
  platform::GameObject* UI_ResultDraw = nullptr;
  platform::GameObject* UI_OtherPlayerStats = nullptr;
  platform::GameObject* UI_Panel_ability = nullptr;
  platform::GameObject* UI_Panel_abilityNoCoin = nullptr;
  platform::GameObject* UI_PanelExitMatch = nullptr;
  platform::GameObject* UI_ResultLoseFindWord = nullptr;  // the single-player scene may lack it
  platform::GameObject* UI_ResultNoMoreTries = nullptr;
  platform::GameObject* UI_ResultFindWord = nullptr;
  platform::GameObject* UI_Loading = nullptr;
  platform::GameObject* UI_Panel_GeneralError = nullptr;
  platform::GameObject* UI_Panel_NoConnection = nullptr;
  platform::GameObject* UI_SceneChange = nullptr;
  platform::GameObject* ExitAnim = nullptr;
  platform::GameObject* EnterAnim = nullptr;
  match::SocketHandler* socket = nullptr;
  float AnimTime = 0.3f;
  std::vector<platform::GameObject*> OpenPanelStack;

  // The panel stack.
  void OpentPanelStackPush(platform::GameObject* obj);
  void OpentPanelStackPop(int index);
  void Back();
  void BackBtn();

  // Result panels, opened by the match dispatcher.
  void OpenUI_ResultWin() override;
  void OpenUI_ResultLose() override;
  void OpenUI_ResultLose2() override;
  void OpenUI_ResultDraw() override;
  void OpenUI_ResultNoMoreTries() override;
  void OpenUI_ResultFindWord() override;
  void OpenUI_ResultLoseFindWord() override;

  // Notices and the other panels.
  void OpenUI_WrongWord() override;
  void CloseUI_WrongWord();
  void OpenUI_MatchNotification(int Type) override;
  void OpenUI_Panel_GeneralError() override;
  void OpenUI_Panel_NoConnection() override;
  void OpenUI_Panel_ability();
  void OpenUI_Panel_abilityNoCoin();
  void OpenUI_PanelExitMatch();
  void OpenUI_OtherPlayerStats();
  void OpenUI_Shop();
  void OpenUI_Header_MultiplayerExtended();
  void CloseUI_Header_MultiplayerExtended() { BackBtn(); }

  // Waiting for the rival, from the word-found and no-more-tries panels.
  void WatingModeEnable();
  void WatingModeEnableNoMoreTy();
  void CloseUI_ResultFindWord();
  void CloseUI_ResultNoMoreTries();

  // Leaving the match scene.
  void MainMenuOpen();
  void OpenLoading();
  void DisableEnterAnim();

  // Whether anything lies over the board: a panel, a result, a notice of another match,
  // the busy overlay or the scene change.
  bool BoardCovered() const;

  // For the match side, the HTTP client and the board.
  void ShowLoading(bool shown) override;
  void HideLoading() override { ShowLoading(false); }
  match::MatchHeaderView* Header() override;
  match::MatchHeaderView* ExtendedHeader() override;
  net::GoldView* HeaderGold() override;

protected:
  void OnCreate() override;
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  void OpenAnimated(platform::GameObject* panel);
  void OpenResult(platform::GameObject* panel, const std::function<void(board::Result&)>& fill);
  Result* ResultOf(platform::GameObject* panel) const;
  bool AnyResultShowing() const;
  void WaitForRival(platform::GameObject* panel, void (Canvas_MultiPlayer::*close)());
  platform::Sequence ChangeScene(std::string sceneName);
  void StartSceneChange(const std::string& sceneName);

  bool changingScene_ = false;  // a scene change has started; later ones are ignored
  bool restart_ = false;        // the change discards the game manager and the match link
};

}  // namespace wr::board
