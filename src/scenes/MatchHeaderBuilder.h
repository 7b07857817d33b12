#pragma once
// The match headers as the match scenes lay them out: the strip above the board (both
// players, the clock and the mini rows online; the player, gold, level and clock alone)
// and the online extended header panel.

#include <string>

#include "board/Canvas_MultiPlayer.h"
#include "board/UI_Header_Multiplayer.h"
#include "board/UI_Header_MultiplayerExtended.h"
#include "platform/Engine.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

inline constexpr float kMatchHeaderHeight = 160;

// A mini row of five marks `mark` units wide, mark 0 on the right; with `marks`, each
// scored mark carries its score's shape.
platform::ObjectTemplate MiniRowTemplate(float mark, bool shapes);

// The strip above the board with its header component and the clock in the middle; the
// match headers add the players to it, the tutorial its title.
board::UI_Header_Multiplayer& BuildHeaderStrip(ui::GameObject& parent, const std::string& name);
board::UI_Header_Multiplayer& BuildMatchHeader(ui::GameObject& parent, bool singleplayer,
                                               board::Canvas_MultiPlayer& canvas, bool marks);
board::UI_Header_MultiplayerExtended& BuildExtendedHeader(ui::GameObject& parent, board::Canvas_MultiPlayer& canvas,
                                                          bool marks);

}  // namespace wr::scenes
