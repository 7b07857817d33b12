/*
 * Chooses by scene how the match header is filled and what the end of its clock does. OnShow has
 * to run first, because Setup, ShowsRows and Expired all decide by the sceneName it stores. The
 * countdown itself runs in the base class once flag is set.
 */
#include "board/UI_Header_Multiplayer.h"
#include "names/Names.h"

#include "board/BoardSeams.h"
#include "board/Ui.h"
#include "match/SocketHandler.h"
#include "net/userInfo.h"

namespace wr::board {

void UI_Header_Multiplayer::OnShow() {
  sceneName = engine().ActiveSceneName();
  if (sceneName == names::scene::Tutorial) {
    // The tutorial sets its clock directly from the engine's time, without the link or the
    // profile.
    MatchStart = engine().Now();
    matchDur = kTutorialSeconds;
    SetMatchEnd(MatchStart + std::chrono::seconds(kTutorialSeconds));
    flag = true;
    return;
  }
  if (TakeLinkAndProfile()) Setup();
}

void UI_Header_Multiplayer::Setup() {
  if (sceneName == names::scene::Multiplayer)
    setinfo();
  else if (sceneName == names::scene::Singleplayer)
    SetinfoSinglePlayer();
}

void UI_Header_Multiplayer::setinfo() {
  if (!Socket || !userInfo) return;
  ShowPlayers(true);
  StartClock(true);
}

void UI_Header_Multiplayer::SetinfoSinglePlayer() {
  if (!Socket || !userInfo) return;
  ShowPlayers(false);
  StartClock(false);
  setGoldNum();
  SetText(PlayerLevel, std::to_string(userInfo->level));
}

void UI_Header_Multiplayer::setGoldNum() {
  // The gold may be refreshed before OnShow has found the profile, so it is looked up here when
  // missing.
  if (!userInfo) userInfo = engine().FindComponent<net::userInfo>(names::object::Gamemanager);
  if (userInfo) SetText(Coin, std::to_string(userInfo->Gold));
}

void UI_Header_Multiplayer::RowsChanged(bool own, int count) {
  SetText(own ? OwnPlayerTrys : RivalPlayerTrys, std::to_string(count));
}

void UI_Header_Multiplayer::Expired() {
  // Expired is called every frame below zero, so this keeps the end from being handled twice.
  if (flagtime) return;
  if (sceneName == names::scene::Tutorial) {
    flagtime = true;
    if (auto* tutorial = engine().FindComponent<TutorialScreen>(names::object::Canvas_Tutorial))
      tutorial->OpenUI_ResultLose();
  } else if (sceneName == names::scene::Multiplayer && Socket) {
    // A player already beaten gets the final loss when the clock ends; otherwise the
    // server ends the match.
    Socket->WithState([this](match::MatchState& s) {
      // flagtime stays false here, so a defeat recorded after the clock ended is still picked up
      // on a later frame.
      if (!s.Defeat) return;
      flagtime = true;
      s.Lose = true;
    });
  }
}

}  // namespace wr::board
