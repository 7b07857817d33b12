#pragma once
// "MainMenu": MainMenuHandler on "Canvas_MainMenu" with the main panel (leagues, single
// player, tries, menu bar, sound switch), the header strip, every menu panel, the busy
// overlay and the scene-change overlays.

#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace wr::scenes {

void BuildMainMenuScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots);

}  // namespace wr::scenes
