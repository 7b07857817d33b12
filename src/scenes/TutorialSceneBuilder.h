#pragma once
// "Tutorial": a stand-in until the tutorial match exists. "Canvas_Tutorial" explains the
// game in a few lines; its button marks the tutorial as passed ("TotPas" 1) and returns
// to "Loading", so a new player gets through to the boot.

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"

namespace wr::scenes {

class TutorialPlaceholder final : public platform::Component {
public:
  void Finish();

private:
  platform::Sequence Leave();
  bool leaving_ = false;
};

void BuildTutorialScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots);

}  // namespace wr::scenes
