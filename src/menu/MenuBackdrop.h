#pragma once
// On a panel of the main menu's stack: whenever it shows, what it covers lies under it as
// a picture, so a dialog dims the menu (or the panel it opened over) instead of a blank
// screen, and a full-screen panel that eases out uncovers the main panel it came from.

#include "platform/Component.h"

namespace wr::menu {

class MainMenuHandler;

class MenuBackdrop final : public platform::Component {
public:
  // `dialog`: a box over a dimmed screen, which shows whatever it covers; a full-screen
  // panel only shows the main panel, as it eases out.
  MenuBackdrop(MainMenuHandler& menu, bool dialog) : menu_(menu), dialog_(dialog) {}

protected:
  void OnShow() override;

private:
  MainMenuHandler& menu_;
  bool dialog_;
};

}  // namespace wr::menu
