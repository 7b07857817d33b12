#pragma once
// "Multiplayer" and "Singleplayer": the match screen. The header above, the word board
// and keyboard, and the panels of Canvas_MultiPlayer: results, hints, the leave question,
// the error and no-connection panels, the wrong-word and match notices and the busy
// overlay. The online scene adds the rival, the mini rows and the extended header.

#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace wr::scenes {

void BuildMatchScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots,
                     bool singleplayer);

}  // namespace wr::scenes
