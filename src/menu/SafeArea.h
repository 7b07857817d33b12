#pragma once
// Fits its own object's layout rectangle into the screen's safe area and asks for a
// rendering resolution 720 wide at the screen's aspect, full screen. Runs on first show.

#include "platform/Component.h"

namespace wr::menu {

class SafeArea final : public platform::Component {
protected:
  void OnFirstShow() override;
};

}  // namespace wr::menu
