#pragma once
// "Multiplayer" and "Singleplayer": stand-ins until the match screens exist. Each has the
// objects that the match side, the HTTP client and the watchdog look up by name
// ("Canvas_Multiplayer" or "Canvas_Singleplayer", "GameHandler", the match header) and a
// title with a button back to the main menu.

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"

namespace wr::scenes {

class MatchScenePlaceholder final : public platform::Component {
public:
  void BackToMenu();

private:
  platform::Sequence Leave();
  bool leaving_ = false;
};

void BuildMatchScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots,
                     bool singleplayer);

}  // namespace wr::scenes
