/*
 * SetInfo writes a profile into whichever widgets are set, and setinfo feeds it the rival held in
 * the match state. Outside the main menu the first show calls setinfo; in the main menu it leaves
 * the panel for a caller of SetInfo to fill.
 */
#include "menu/UI_OtherPlayerStats.h"

#include "match/SocketHandler.h"
#include "menu/MenuSeams.h"
#include "menu/WinRate.h"
#include "names/Names.h"
#include "platform/Engine.h"

namespace wr::menu {

namespace {
void SetText(platform::GameObject* o, const std::string& value) {
  if (o && o->text) o->text->text = value;
}
}  // namespace

void UI_OtherPlayerStats::SetInfo(int avatar, int loss, int win, const std::string& DisplayName, int level) {
  SetText(PlayerName, DisplayName);
  // Widened before adding, so two large counts cannot overflow an int.
  SetText(RtlText_PlayNumber, std::to_string(static_cast<long long>(win) + loss));
  SetText(RtlText_WinrateNumber, WinRate(win, loss));
  SetText(RtlText_LevelNumberNow, std::to_string(level));
  if (auto* picture = Avatar ? Avatar->GetComponent<AvatarPicture>() : nullptr) picture->SetAvatar(avatar);
}

void UI_OtherPlayerStats::OnFirstShow() {
  if (engine().ActiveSceneName() != names::scene::MainMenu) setinfo();
}

void UI_OtherPlayerStats::setinfo() {
  socket = engine().FindComponent<match::SocketHandler>(names::object::socket);
  if (!socket) return;
  // The lambda returns a copy, so the texts are filled from one snapshot after WithState has
  // returned.
  const match::OtherPlayerInfo rival = socket->WithState([](const match::MatchState& s) { return s.OtherPlayer; });
  SetInfo(rival.Avatar, rival.loss, rival.win, rival.Displayname, rival.level);
}

}  // namespace wr::menu
