#pragma once
// The buy confirmation (on the main menu's UI_PanelBuyAvatar): the avatar on offer with
// its price; confirming buys it, which also chooses it. Confirming again while the
// purchase is on its way does nothing.
//
// The scene sets Picture (an object with a menu::AvatarPicture) and Price (a text).

#include "menu/MenuSeams.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::avatars {

class UI_PanelBuyAvatar final : public platform::Component, public menu::BuyAvatarPanel {
public:
  int id = 0;
  platform::GameObject* Picture = nullptr;
  platform::GameObject* Price = nullptr;

  void SetAvatarId(int avatarId) override;
  void SetAvatar();

protected:
  void OnShow() override { confirmed_ = false; }

private:
  bool confirmed_ = false;
};

}  // namespace wr::avatars
