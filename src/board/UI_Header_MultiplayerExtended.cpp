/*
 * Fills the extended header when it is shown, provided the link and the profile are found: names,
 * avatars and levels of both players and the player's gold, then the shared clock.
 */
#include "board/UI_Header_MultiplayerExtended.h"

#include "board/Ui.h"
#include "match/SocketHandler.h"
#include "net/userInfo.h"

namespace wr::board {

void UI_Header_MultiplayerExtended::OnShow() {
  if (TakeLinkAndProfile()) setinfo();
}

void UI_Header_MultiplayerExtended::setinfo() {
  if (!Socket || !userInfo) return;
  ShowPlayers(true);
  SetText(OwnPlayerLevel, std::to_string(userInfo->level));
  SetText(RivalPlayerLevel,
          std::to_string(Socket->WithState([](const match::MatchState& s) { return s.OtherPlayer.level; })));
  SetText(RtlText_CoinNumber, std::to_string(userInfo->Gold));
  StartClock(true);
}

}  // namespace wr::board
