#pragma once
// A dialog's row of buttons laid out again each time the dialog shows, counting only
// the buttons shown: a row left with one button has it in the middle.

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::menu {

class ButtonRow final : public platform::Component {
public:
  // `place` puts a button at `slot` of a row of `of` (slot 0 on the right).
  using Place = std::function<void(platform::GameObject& button, int slot, int of)>;
  ButtonRow(std::vector<platform::GameObject*> buttons, Place place)
      : buttons_(std::move(buttons)), place_(std::move(place)) {}

protected:
  void OnShow() override {
    std::vector<platform::GameObject*> shown;
    for (platform::GameObject* b : buttons_)
      if (b && b->activeSelf()) shown.push_back(b);
    for (std::size_t i = 0; i < shown.size(); ++i)
      place_(*shown[i], static_cast<int>(i), static_cast<int>(shown.size()));
  }

private:
  std::vector<platform::GameObject*> buttons_;
  Place place_;
};

}  // namespace wr::menu
