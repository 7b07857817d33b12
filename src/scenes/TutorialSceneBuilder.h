#pragma once
// "Tutorial": the first game, played on the device. The header with the five-minute
// clock, the word board and keyboard with free hints, three explanation panels (what the
// colours of a scored row mean, the hints, the clock), the win and loss panels, and the
// notices. Canvas_Tutorial carries the tutorial::TotorialsHandler.

#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace wr::scenes {

void BuildTutorialScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots);

}  // namespace wr::scenes
