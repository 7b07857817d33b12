#pragma once
// "01-LoadingScene": the start scene of the program and of the restart paths. It shows
// the loading backdrop for one frame and moves on to "Loading", where the boot runs. The
// first time, it also makes the objects that live for the whole run: the deep-link
// receiver and the stand-ins of the ad networks and of the push and analytics services.

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "scenes/Scenes.h"

namespace wr::scenes {

void BuildStartScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots,
                     const SceneContext& context);

}  // namespace wr::scenes
