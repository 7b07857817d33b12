#pragma once
// The controller of the "Multiplayer" and "Singleplayer" stand-in scenes until the match
// screens exist: it only leads back to the main menu, once.

#include "platform/Component.h"
#include "platform/Sequence.h"

namespace wr::menu {

class MatchScenePlaceholder final : public platform::Component {
public:
  void BackToMenu();

private:
  platform::Sequence Leave();
  bool leaving_ = false;
};

}  // namespace wr::menu
