/*
 * Copies the player profile into the header's texts and avatar picture. Showing the header looks
 * the profile up afresh, while setTextsValue can also be called alone after gold or level changed.
 */
#include "menu/Header.h"

#include <string>

#include "menu/MenuSeams.h"
#include "names/Names.h"
#include "net/userInfo.h"
#include "platform/Engine.h"

namespace wr::menu {

namespace {
void SetText(platform::GameObject* o, const std::string& value) {
  if (o && o->text) o->text->text = value;
}
}  // namespace

void Header::OnShow() {
  userInfo = engine().FindComponent<net::userInfo>(names::object::Gamemanager);
  if (!userInfo) return;
  setTextsValue();
  SetAvatar(userInfo->Avatar);
}

// Called before the first show, this finds the profile itself; with none present the texts keep
// their old values.
void Header::setTextsValue() {
  if (!userInfo) userInfo = engine().FindComponent<net::userInfo>(names::object::Gamemanager);
  if (!userInfo) return;
  SetText(TextCoinNumber, std::to_string(userInfo->Gold));
  SetText(Level, std::to_string(userInfo->level));
  SetText(PlayerName, userInfo->Displayname);
}

void Header::SetAvatar(int avatarId) {
  if (auto* picture = Avatar ? Avatar->GetComponent<AvatarPicture>() : nullptr) picture->SetAvatar(avatarId);
}

}  // namespace wr::menu
