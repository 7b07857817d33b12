#pragma once
// "Loading": the boot. Its controller Canvas_Loading sits on "Canvas-Loading" with the
// four blocking panels of the boot (no connection, general error, update, server down),
// the busy overlay and the scene-change overlays.

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "scenes/Scenes.h"

namespace wr::scenes {

void BuildLoadingScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots,
                       const SceneContext& context);

}  // namespace wr::scenes
