#pragma once
// The controller of the start scene: loads another scene as soon as it is first shown.

#include <string>

#include "platform/Component.h"

namespace wr::menu {

class SceneForward final : public platform::Component {
public:
  explicit SceneForward(std::string target) : target_(std::move(target)) {}
  const std::string& target() const { return target_; }

protected:
  void OnFirstShow() override;

private:
  std::string target_;
};

}  // namespace wr::menu
