/*
 * Shows whether a shop item is in use or can be chosen, and handles a tap on it. An owned or free
 * avatar goes straight to the server call behind the loading cover; otherwise the tap opens one of
 * two main menu panels.
 */
#include "avatars/Button_AvatarShopItem.h"

#include "menu/MainMenuHandler.h"
#include "names/Names.h"
#include "net/NetHandler.h"
#include "net/userInfo.h"
#include "platform/Engine.h"

namespace wr::avatars {

namespace {
void Show(platform::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void Button_AvatarShopItem::OnFirstShow() {
  auto* profile = engine().FindComponent<net::userInfo>(names::object::Gamemanager);
  // The avatar in use is tested first because it may also be free or unlocked.
  if (profile && profile->Avatar == AvatarID) {
    Show(ImageSelected, true);
    Show(ImageSelect, false);
    Show(AvatarPrice, false);
  } else if (free || Unlock) {
    Show(ImageSelected, false);
    Show(ImageSelect, true);
    Show(AvatarPrice, false);
  }
}

void Button_AvatarShopItem::SelectBtn() {
  platform::Engine& e = engine();
  auto* menu = e.FindComponent<menu::MainMenuHandler>(names::object::Canvas_MainMenu);
  if (Unlock || free) {
    auto* api = e.FindComponent<net::NetHandler>(names::object::Gamemanager);
    if (!api) return;
    if (menu) menu->ShowLoading(true);
    api->ChangeAvatar(AvatarID);
    return;
  }
  if (!menu) return;
  auto* profile = e.FindComponent<net::userInfo>(names::object::Gamemanager);
  // A missing profile counts as too little gold; gold equal to the price is enough.
  if (!profile || profile->Gold < price)
    menu->OpenUI_PanelNoCoin();
  else
    menu->OpenUI_PanelBuyAvatar(AvatarID);
}

}  // namespace wr::avatars
