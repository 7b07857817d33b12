#pragma once
// Keeps the vertical position of its own scroll view within 0..1, every frame.

#include "platform/Component.h"

namespace wr::menu {

class ControlList final : public platform::Component {
protected:
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;
};

}  // namespace wr::menu
