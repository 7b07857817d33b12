#pragma once
// "01-LoadingScene": the start scene of the restart paths. It shows the loading backdrop
// for one frame and moves on to "Loading", where the boot runs.

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"

namespace wr::scenes {

// Loads a scene as soon as it is first shown.
class SceneForward final : public platform::Component {
public:
  explicit SceneForward(std::string target) : target_(std::move(target)) {}
  const std::string& target() const { return target_; }

protected:
  void OnFirstShow() override;

private:
  std::string target_;
};

void BuildStartScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots);

}  // namespace wr::scenes
