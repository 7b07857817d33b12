#pragma once
// The match headers as the match scenes lay them out: the strip above the board (both
// players, the clock and the mini rows online; the player, gold, level and clock alone)
// and the online extended header panel.

#include "board/Canvas_MultiPlayer.h"
#include "board/UI_Header_Multiplayer.h"
#include "board/UI_Header_MultiplayerExtended.h"
#include "platform/Engine.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

inline constexpr float kMatchHeaderHeight = 190;

// A mini row of five marks `mark` units wide, mark 0 on the right.
platform::ObjectTemplate MiniRowTemplate(float mark);

board::UI_Header_Multiplayer& BuildMatchHeader(ui::GameObject& parent, bool singleplayer,
                                               board::Canvas_MultiPlayer& canvas);
board::UI_Header_MultiplayerExtended& BuildExtendedHeader(ui::GameObject& parent, board::Canvas_MultiPlayer& canvas);

}  // namespace wr::scenes
