#pragma once
// "MainMenu": MainMenuHandler on "Canvas_MainMenu" with the main panel (league selector,
// single player, tries, menu bar, sound switch), the header strip, every menu panel (their
// parts in MainMenuParts.h), the busy overlay and the scene-change overlays.

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "scenes/Scenes.h"

namespace wr::scenes {

void BuildMainMenuScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots,
                        const SceneContext& context);

}  // namespace wr::scenes
