/*
 * Builds the avatar grid from the catalogue and switches the shop's tabs. The first show finds the
 * catalogue and fills the grid; SetAvatarList can run again at any time, since it empties the
 * container first. Each made item gets its catalogue values copied in, and the current scene's
 * loading cover is hidden at the end, even when there was nothing to build.
 */
#include "avatars/Shop.h"

#include "avatars/Button_AvatarShopItem.h"
#include "menu/MainMenuHandler.h"
#include "names/Names.h"
#include "net/AvatarsStatus.h"

namespace wr::avatars {

void Shop::OnFirstShow() {
  AvatarsStatus = engine().FindComponent<net::AvatarsStatus>(names::object::Gamemanager);
  SetAvatarList();
}

void Shop::EnablePanel(int index) {
  // The three lists are walked separately, so they may differ in length and hold null entries.
  for (auto* tabs : {&TabsActive, &TabsDeActive, &Panels})
    for (std::size_t i = 0; i < tabs->size(); ++i)
      if ((*tabs)[i]) (*tabs)[i]->SetActive(static_cast<int>(i) == index);
}

void Shop::SetAvatarList() {
  if (!AvatarsStatus) AvatarsStatus = engine().FindComponent<net::AvatarsStatus>(names::object::Gamemanager);
  if (list && AvatarsStatus) {
    list->DestroyChildren();
    const auto& entries = AvatarsStatus->avatars;
    // Entry 0 is left out, so size / 2 rounds the row count up: 12 entries give 11 items in 6
    // rows, and a height of 6 * 450 + 300 = 3000.
    list->rect.sizeDelta.y = static_cast<float>(entries.size() / 2) * kRowHeight + kPadding;
    for (std::size_t i = 1; i < entries.size() && Button_AvatarShopItem; ++i) {
      const net::AvatarsInfo& entry = entries[i];
      platform::GameObject& made = engine().Instantiate(Button_AvatarShopItem, "Item" + std::to_string(entry.Id), list);
      // Right to left: the first item of a row sits on the right.
      const auto k = static_cast<float>(i - 1);
      const int column = static_cast<int>(i - 1) % 2;
      made.rect.anchorMin = made.rect.anchorMax = made.rect.pivot = {0.5f, 1};
      // Entry 3 has k = 2: column 0, row 1, so x = 170 and y = -(20 + 450) = -470.
      made.rect.anchoredPosition = {column == 0 ? kColumnOffset : -kColumnOffset,
                                    -(kTopMargin + static_cast<float>(static_cast<int>(k) / 2) * kRowHeight)};
      auto* item = made.GetComponent<avatars::Button_AvatarShopItem>();
      if (!item) continue;
      if (item->AvatarPlace && item->AvatarPlace->image) item->AvatarPlace->image->picture = entry.avatarsprite;
      if (item->AvatarPrice && item->AvatarPrice->text) item->AvatarPrice->text->text = std::to_string(entry.value);
      item->AvatarID = entry.Id;
      item->Unlock = entry.Unlock;
      item->free = entry.Free;
      item->price = entry.value;
      item->shop = this;
    }
  }
  sceneName = engine().ActiveSceneName();
  if (sceneName == names::scene::MainMenu) {
    if (auto* menu = engine().FindComponent<menu::MainMenuHandler>(names::object::Canvas_MainMenu))
      menu->ShowLoading(false);
  } else if (sceneName == names::scene::Multiplayer) {
    if (auto* match = engine().FindComponent<net::MatchSceneProfile>(names::object::Canvas_Multiplayer))
      match->HideLoading();
  }
}

}  // namespace wr::avatars
