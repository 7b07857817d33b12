#pragma once
// Writes a text made at that moment into a text widget each time its own object is shown:
// a panel whose message depends on the player's state when it opens.

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace wr::menu {

class TextOnShow final : public platform::Component {
public:
  TextOnShow(platform::GameObject* target, std::function<std::string(platform::Engine&)> make)
      : target_(target), make_(std::move(make)) {}

protected:
  void OnShow() override {
    if (target_ && target_->text && make_) target_->text->text = make_(engine());
  }

private:
  platform::GameObject* target_;
  std::function<std::string(platform::Engine&)> make_;
};

}  // namespace wr::menu
