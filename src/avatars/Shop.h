#pragma once
// The shop screen (on the main menu's UI_Shop): its tabs, and on tab 1 the grid of the
// avatar catalogue, two to a row, every entry but entry 0.
//
// The scene sets the item template Button_AvatarShopItem (an object with a
// Button_AvatarShopItem component), list (the grid's container, the content of a scroll
// view), and per tab TabsActive, TabsDeActive and Panels.

#include <string>
#include <vector>

#include "menu/MenuSeams.h"
#include "net/NetSeams.h"
#include "platform/Component.h"
#include "platform/Engine.h"

namespace wr::net {
class AvatarsStatus;
}

namespace wr::avatars {

class Shop final : public platform::Component, public menu::ShopTabs, public net::AvatarGridView {
public:
  platform::ObjectTemplate Button_AvatarShopItem;
  platform::GameObject* list = nullptr;
  net::AvatarsStatus* AvatarsStatus = nullptr;
  std::vector<platform::GameObject*> TabsActive, TabsDeActive, Panels;
  std::string sceneName;

  static constexpr float kRowHeight = 450;
  static constexpr float kPadding = 300;  // of the grid's height: a margin above, the rest below
  static constexpr float kTopMargin = 20;
  static constexpr float kColumnOffset = 170;  // from the middle to each column's middle

  void SetAvatarList() override;
  void EnablePanel(int index) override;

protected:
  void OnFirstShow() override;
};

}  // namespace wr::avatars
