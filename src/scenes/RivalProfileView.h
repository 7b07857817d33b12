#pragma once
// Another player's profile on a panel that has its title bar: the avatar, the name, and
// level, matches played and win rate. The main menu shows a fetched profile on it, the
// match scenes the current rival.

#include "menu/UI_OtherPlayerStats.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

menu::UI_OtherPlayerStats& RivalProfileView(ui::GameObject& panel);

}  // namespace wr::scenes
