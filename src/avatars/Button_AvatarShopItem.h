#pragma once
// One avatar of the shop's grid: its picture, its price while it is for sale, and a mark
// for an avatar that can be chosen or is chosen. A tap chooses an owned or free avatar,
// or offers to buy one (or says the gold is not enough).
//
// The scene sets AvatarPlace (the picture), AvatarPrice (a text, shown with its coin in
// the template), ImageSelect and ImageSelected (the two marks).

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::avatars {

class Shop;

class Button_AvatarShopItem final : public platform::Component {
public:
  platform::GameObject* AvatarPlace = nullptr;
  platform::GameObject* AvatarPrice = nullptr;  // the price and its coin
  platform::GameObject* ImageSelect = nullptr;
  platform::GameObject* ImageSelected = nullptr;
  int AvatarID = 0;
  Shop* shop = nullptr;
  bool free = false;
  bool Unlock = false;
  int price = 0;

  void SelectBtn();

protected:
  void OnFirstShow() override;
};

}  // namespace wr::avatars
