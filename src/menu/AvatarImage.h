#pragma once
// Shows an avatar by id as the picture "avatar_<id>" on its own object's image. A plain
// stand-in for the avatar picture until the avatar catalogue screens bring their own.

#include "menu/MenuSeams.h"
#include "platform/Component.h"

namespace wr::menu {

class AvatarImage final : public platform::Component, public AvatarPicture {
public:
  void SetAvatar(int id) override;
  int shown = -1;
};

}  // namespace wr::menu
