#pragma once
// The hint panels: the confirmation of a hint and the not-enough-gold panel, both with
// the hint's description (one of three shown) on a `board::UI_Panel_ability`. In a match
// they show the price and the player's gold; in the tutorial, where hints are free, the
// price reads "free" and the panels say what a hint costs in a match.

#include "scenes/UiKit.h"

namespace wr::scenes {

struct AbilityPanelLayout {
  bool confirm = true;  // the confirmation (use or cancel), else the not-enough-gold panel
  bool free = false;    // the tutorial's
};

// The panel; `boxOut` gets its box, for more controls.
ui::GameObject& BuildAbilityPanel(ui::GameObject& parent, AbilityPanelLayout layout, ui::GameObject** boxOut = nullptr);

}  // namespace wr::scenes
