#pragma once
// "Multiplayer" and "Singleplayer": stand-ins until the match screens exist. Each has the
// objects that the match side, the HTTP client and the watchdog look up by name
// ("Canvas_Multiplayer" or "Canvas_Singleplayer", "GameHandler", the match header) and a
// title with a button back to the main menu (menu::MatchScenePlaceholder).

#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace wr::scenes {

void BuildMatchScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots,
                     bool singleplayer);

}  // namespace wr::scenes
