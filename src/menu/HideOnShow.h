#pragma once
// Hides another object whenever its own object is shown. The boot's blocking panels use
// it on the busy overlay: once the boot waits for the player, the overlay's 30-second
// watchdog must not put a no-connection panel over an update or server-down notice.

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::menu {

class HideOnShow final : public platform::Component {
public:
  explicit HideOnShow(platform::GameObject* target) : target_(target) {}

protected:
  void OnShow() override {
    if (target_) target_->SetActive(false);
  }

private:
  platform::GameObject* target_;
};

}  // namespace wr::menu
