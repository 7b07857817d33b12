#include "menu/MenuBackdrop.h"

#include <algorithm>

#include "menu/MainMenuHandler.h"

namespace wr::menu {

void MenuBackdrop::OnShow() {
  platform::GameObject& panel = gameObject();
  const auto& stack = menu_.OpenPanelStack;
  const auto at = std::find(stack.begin(), stack.end(), &panel);
  panel.backdrops.clear();
  if (at != stack.end() && at != stack.begin()) {
    if (dialog_) panel.backdrops.push_back(*(at - 1));
  } else {
    if (menu_.MainPanel) panel.backdrops.push_back(menu_.MainPanel);
    if (dialog_ && menu_.UI_Header) panel.backdrops.push_back(menu_.UI_Header);
  }
}

}  // namespace wr::menu
