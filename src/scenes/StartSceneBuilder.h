#pragma once
// "01-LoadingScene": the start scene of the restart paths. It shows the loading backdrop
// for one frame and moves on to "Loading", where the boot runs.

#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace wr::scenes {

void BuildStartScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots);

}  // namespace wr::scenes
