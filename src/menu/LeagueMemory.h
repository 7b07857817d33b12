#pragma once
// Beside the league selector: the league a match was last asked from comes back when the
// menu opens again (after a match the scene is new). The selector eases to league 0 as it
// opens; once that snap is over, and every end it scheduled has run (a snap started
// before then would be cut short), this asks it to snap to the remembered card.

#include "platform/Component.h"

namespace wr::menu {

class SwipMenu;

class LeagueMemory final : public platform::Component {
public:
  static constexpr double kRestoreSeconds = 0.45;  // the opening snap's ends run until 0.4 s

  explicit LeagueMemory(SwipMenu& selector) : selector_(selector) {}

  // The player asks for a match from card `league`.
  void Chosen(int league);

protected:
  void OnFirstShow() override;

private:
  SwipMenu& selector_;
};

}  // namespace wr::menu
