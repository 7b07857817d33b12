#include "board/Canvas_MultiPlayer.h"

#include <algorithm>

#include "board/GameHandler.h"
#include "board/Result.h"
#include "board/UI_Header_Multiplayer.h"
#include "board/UI_Header_MultiplayerExtended.h"
#include "board/Ui.h"
#include "match/SocketHandler.h"
#include "names/Names.h"
#include "platform/Engine.h"

namespace wr::board {

using platform::GameObject;

// ---- lifecycle ----------------------------------------------------------------------

void Canvas_MultiPlayer::OnCreate() {
  platform::Engine& e = engine();
  e.screen().targetFrameRate = kTargetFrameRate;
  socket = e.FindComponent<match::SocketHandler>(names::object::socket);
  Invoke("DisableEnterAnim", 1.0, [this] { DisableEnterAnim(); });
}

void Canvas_MultiPlayer::OnFrame() {
  platform::Engine& e = engine();
  // The back key is ignored while a result shows, so it can neither dismiss the result nor open
  // the exit dialog over it.
  if (e.input().BackKeyDown() && !AnyResultShowing()) BackBtn();
  e.screen().targetFrameRate = kTargetFrameRate;
}

// Only input gives it work, and input wakes the frame loop by itself.
double Canvas_MultiPlayer::SecondsUntilFrameWork() const { return kNoFrameWork; }

// Asks the panels themselves rather than the stack, because WaitForRival takes a result off the
// stack while it is still visible and animating out.
bool Canvas_MultiPlayer::AnyResultShowing() const {
  for (const GameObject* panel : {UI_ResultNoMoreTries, UI_ResultLose, UI_ResultLose2, UI_ResultDraw, UI_ResultWin,
                                  UI_ResultFindWord, UI_ResultLoseFindWord})
    if (Active(panel)) return true;
  return false;
}

bool Canvas_MultiPlayer::BoardCovered() const {
  // The stack alone is not enough: the loading cover, the scene change cover and the match
  // notification are shown without being pushed.
  return !OpenPanelStack.empty() || AnyResultShowing() || Active(UI_Loading) || Active(UI_SceneChange) ||
         Active(UI_MatchNotification);
}

void Canvas_MultiPlayer::DisableEnterAnim() {
  Show(UI_SceneChange, false);
  Show(EnterAnim, false);
}

// ---- the panel stack ----------------------------------------------------------------

void Canvas_MultiPlayer::OpentPanelStackPush(GameObject* obj) {
  if (!obj) return;
  // Opening the panel that is already on top must not add it twice, or one back press would seem
  // to do nothing.
  if (!OpenPanelStack.empty() && OpenPanelStack.back() == obj) return;
  // Only hides what was open; showing obj is left to the caller, which activates it after the
  // push.
  for (GameObject* panel : OpenPanelStack) panel->SetActive(false);
  OpenPanelStack.push_back(obj);
}

void Canvas_MultiPlayer::OpentPanelStackPop(int index) {
  // A bad index is ignored. With panels A, B and C open, index 2 hides C, removes it and shows B
  // again.
  if (index < 0 || index >= static_cast<int>(OpenPanelStack.size())) return;
  OpenPanelStack[static_cast<std::size_t>(index)]->SetActive(false);
  OpenPanelStack.erase(OpenPanelStack.begin() + index);
  if (!OpenPanelStack.empty()) OpenPanelStack.back()->SetActive(true);
}

void Canvas_MultiPlayer::Back() {
  // Two back presses within AnimTime schedule two pops; the second may find none.
  if (OpenPanelStack.empty()) return;
  OpentPanelStackPop(static_cast<int>(OpenPanelStack.size()) - 1);
}

void Canvas_MultiPlayer::BackBtn() {
  if (OpenPanelStack.empty()) {
    OpenUI_PanelExitMatch();
    return;
  }
  GameObject* top = OpenPanelStack.back();
  if (!top->animator) {
    Back();
    return;
  }
  Animate(top, false, engine().time().realTime);
  Invoke("Back", engine().TransitionSeconds(AnimTime), [this] { Back(); });
}

void Canvas_MultiPlayer::OpenAnimated(GameObject* panel) {
  if (!panel) return;
  OpentPanelStackPush(panel);
  panel->SetActive(true);
  Animate(panel, true, engine().time().realTime);
}

// ---- results ------------------------------------------------------------------------

Result* Canvas_MultiPlayer::ResultOf(GameObject* panel) const {
  return panel ? panel->GetComponent<Result>() : nullptr;
}

// Common path of the result panels. The panel is activated before fill writes its contents, and a
// panel without a Result component still opens, just without contents or sound.
void Canvas_MultiPlayer::OpenResult(GameObject* panel, const std::function<void(board::Result&)>& fill) {
  if (!panel) return;
  OpentPanelStackPush(panel);
  panel->SetActive(true);
  if (Result* result = ResultOf(panel)) {
    fill(*result);
    if (!result->OpenClip.empty()) engine().audio().Play("Result", result->OpenClip);
  }
  Animate(panel, true, engine().time().realTime);
}

void Canvas_MultiPlayer::OpenUI_ResultWin() {
  OpenResult(UI_ResultWin, [](Result& r) { r.win(); });
}
void Canvas_MultiPlayer::OpenUI_ResultLose() {
  OpenResult(UI_ResultLose, [](Result& r) { r.Lose(0); });
}
void Canvas_MultiPlayer::OpenUI_ResultLose2() {
  OpenResult(UI_ResultLose2, [](Result& r) { r.Lose(1); });
}
void Canvas_MultiPlayer::OpenUI_ResultDraw() {
  OpenResult(UI_ResultDraw, [](Result& r) { r.Draw(); });
}
void Canvas_MultiPlayer::OpenUI_ResultNoMoreTries() {
  OpenResult(UI_ResultNoMoreTries, [](Result& r) { r.ResultNoMoreTries(); });
}
void Canvas_MultiPlayer::OpenUI_ResultFindWord() {
  OpenResult(UI_ResultFindWord, [](Result& r) { r.ResultFindWord(); });
}
void Canvas_MultiPlayer::OpenUI_ResultLoseFindWord() {
  OpenResult(UI_ResultLoseFindWord, [](Result& r) { r.WinAfterLoss(); });
}

// ---- waiting for the rival ----------------------------------------------------------

void Canvas_MultiPlayer::WaitForRival(GameObject* panel, void (Canvas_MultiPlayer::*close)()) {
  if (auto* board = engine().FindComponent<GameHandler>(names::object::GameHandler)) board->WatingMode = true;
  const double now = engine().time().realTime;
  for (auto it = OpenPanelStack.begin(); it != OpenPanelStack.end();) {
    if (*it == panel) {
      Animate(panel, false, now);
      it = OpenPanelStack.erase(it);
    } else {
      ++it;
    }
  }
  Invoke("Close", engine().TransitionSeconds(AnimTime), [this, close] { (this->*close)(); });
}

void Canvas_MultiPlayer::WatingModeEnable() {
  WaitForRival(UI_ResultFindWord, &Canvas_MultiPlayer::CloseUI_ResultFindWord);
}
void Canvas_MultiPlayer::WatingModeEnableNoMoreTy() {
  WaitForRival(UI_ResultNoMoreTries, &Canvas_MultiPlayer::CloseUI_ResultNoMoreTries);
}
void Canvas_MultiPlayer::CloseUI_ResultFindWord() { Show(UI_ResultFindWord, false); }
void Canvas_MultiPlayer::CloseUI_ResultNoMoreTries() { Show(UI_ResultNoMoreTries, false); }

// ---- notices and other panels -------------------------------------------------------

void Canvas_MultiPlayer::ShowLoading(bool shown) { Show(UI_Loading, shown); }

void Canvas_MultiPlayer::OpenUI_WrongWord() {
  Show(UI_Loading, false);
  Show(UI_WrongWord, true);
  if (UI_WrongWord) engine().Animate(*UI_WrongWord, platform::TweenKind::Pop, kNoticePopSeconds);
  if (auto* board = engine().FindComponent<GameHandler>(names::object::GameHandler)) board->ShakeActiveRow();
  // Each opening hides the notice 5 s later; a second opening does not extend the first.
  Invoke("CloseUI_WrongWord", kWrongWordSeconds, [this] { CloseUI_WrongWord(); });
}

void Canvas_MultiPlayer::CloseUI_WrongWord() { Show(UI_WrongWord, false); }

void Canvas_MultiPlayer::OpenUI_MatchNotification(int Type) {
  if (auto* api = engine().FindComponent<match::MatchApi>(names::object::Gamemanager)) api->GetUserInfo();
  // Type 2 is a win, 1 a loss and 0 a draw. Any other value leaves the three marks as they were,
  // but the notification still opens.
  if (Type >= 0 && Type <= 2) {
    Show(NotifWin, Type == 2);
    Show(NotifLoss, Type == 1);
    Show(NotifDraw, Type == 0);
  }
  Show(UI_MatchNotification, true);
}

void Canvas_MultiPlayer::OpenUI_Panel_GeneralError() {
  Show(UI_Loading, false);
  // The push ignores a null panel and Show is given the same pointer, so the loading cover goes
  // away even when the scene has no such panel.
  OpentPanelStackPush(UI_Panel_GeneralError);
  Show(UI_Panel_GeneralError, true);
}

void Canvas_MultiPlayer::OpenUI_Panel_NoConnection() {
  Show(UI_Loading, false);
  OpentPanelStackPush(UI_Panel_NoConnection);
  Show(UI_Panel_NoConnection, true);
}

void Canvas_MultiPlayer::OpenUI_Panel_ability() { OpenAnimated(UI_Panel_ability); }
void Canvas_MultiPlayer::OpenUI_Panel_abilityNoCoin() { OpenAnimated(UI_Panel_abilityNoCoin); }
void Canvas_MultiPlayer::OpenUI_PanelExitMatch() { OpenAnimated(UI_PanelExitMatch); }
void Canvas_MultiPlayer::OpenUI_OtherPlayerStats() { OpenAnimated(UI_OtherPlayerStats); }

void Canvas_MultiPlayer::OpenUI_Header_MultiplayerExtended() {
  // The fetched match brings both players' rows; the dispatcher redraws the mini rows.
  if (socket) socket->fetch();
  OpenAnimated(UI_Header_MultiplayerExtended);
}

void Canvas_MultiPlayer::OpenUI_Shop() {
  if (!UI_Shop) return;
  // The shop replaces the top panel rather than covering it: with A and B open, B is popped
  // without animation, then the push hides A again. Closing the shop therefore returns to A.
  if (!OpenPanelStack.empty()) Back();
  OpentPanelStackPush(UI_Shop);
  UI_Shop->SetActive(true);
  Animate(UI_Shop, true, engine().time().realTime);
}

match::MatchHeaderView* Canvas_MultiPlayer::Header() {
  return UI_Header_Multiplayer ? UI_Header_Multiplayer->GetComponent<board::UI_Header_Multiplayer>() : nullptr;
}

match::MatchHeaderView* Canvas_MultiPlayer::ExtendedHeader() {
  return UI_Header_MultiplayerExtended
             ? UI_Header_MultiplayerExtended->GetComponent<board::UI_Header_MultiplayerExtended>()
             : nullptr;
}

net::GoldView* Canvas_MultiPlayer::HeaderGold() {
  return UI_Header_Multiplayer ? UI_Header_Multiplayer->GetComponent<board::UI_Header_Multiplayer>() : nullptr;
}

// ---- leaving ------------------------------------------------------------------------

void Canvas_MultiPlayer::MainMenuOpen() {
  if (!OpenPanelStack.empty()) BackBtn();
  StartSceneChange(names::scene::MainMenu);
}

void Canvas_MultiPlayer::OpenLoading() {
  // The loading scene runs the start-up only with a new game manager and match link.
  if (changingScene_) return;
  // Set only after the check above: during a change to the main menu, a late call would otherwise
  // make the running sequence discard the game manager and the match link.
  restart_ = true;
  StartSceneChange(names::scene::Loading);
}

void Canvas_MultiPlayer::StartSceneChange(const std::string& sceneName) {
  // One scene change per match: a double tap must not queue a second load.
  if (changingScene_) return;
  changingScene_ = true;
  StartSequence(ChangeScene(sceneName));
}

platform::Sequence Canvas_MultiPlayer::ChangeScene(std::string sceneName) {
  if (socket) socket->ResetFlags();
  Show(UI_SceneChange, true);
  Show(ExitAnim, true);
  Animate(ExitAnim, true, engine().time().realTime);
  co_await platform::WaitRealSeconds(engine().TransitionSeconds(AnimTime));
  if (restart_) {
    // Discarded just before the load, which completes before this scene's next frame:
    // nothing here uses them after they go.
    platform::Engine& e = engine();
    for (const char* name : {names::object::Gamemanager, names::object::socket})
      while (GameObject* o = e.Find(name)) e.Destroy(o);
    socket = nullptr;
  }
  auto load = engine().LoadSceneAsync(sceneName);
  co_await platform::WaitLoad(*load);
}

}  // namespace wr::board
