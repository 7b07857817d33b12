#pragma once
// The controller of the "Tutorial" stand-in scene until the tutorial match exists: its
// finish marks the tutorial as passed and returns to "Loading", once, so a new player
// gets through to the boot.

#include "platform/Component.h"
#include "platform/Sequence.h"

namespace wr::menu {

class TutorialPlaceholder final : public platform::Component {
public:
  void Finish();

private:
  platform::Sequence Leave();
  bool leaving_ = false;
};

}  // namespace wr::menu
