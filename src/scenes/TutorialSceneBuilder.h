#pragma once
// "Tutorial": a stand-in until the tutorial match exists. "Canvas_Tutorial" explains the
// game in a few lines; its button finishes the tutorial (menu::TutorialPlaceholder).

#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace wr::scenes {

void BuildTutorialScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots);

}  // namespace wr::scenes
