#pragma once
// The main menu's header strip (on UI_Header): gold, level, display name and avatar from
// the player profile on "Gamemanager", refreshed each time the header is shown.
//
// The scene sets:
//   TextCoinNumber PlayerName Level   objects with a text widget
//   Avatar                            the avatar picture object (a menu::AvatarPicture)

#include "net/NetSeams.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::net {
class userInfo;
}

namespace wr::menu {

class Header final : public platform::Component, public net::HeaderView {
public:
  platform::GameObject* TextCoinNumber = nullptr;
  platform::GameObject* PlayerName = nullptr;
  platform::GameObject* Level = nullptr;
  platform::GameObject* Avatar = nullptr;
  net::userInfo* userInfo = nullptr;  // taken from "Gamemanager" when shown

  void setTextsValue() override;
  void SetAvatar(int avatarId) override;

protected:
  void OnShow() override;
};

}  // namespace wr::menu
