// The shop: a gold tab that tells how gold is won, and the avatar tab with the catalogue
// grid; the buy confirmation over it.

#include "avatars/Button_AvatarShopItem.h"
#include "avatars/Shop.h"
#include "avatars/UI_PanelBuyAvatar.h"
#include "menu/ControlList.h"
#include "menu/GameRules.h"
#include "menu/MainMenuHandler.h"
#include "menu/TextOnShow.h"
#include "names/Names.h"
#include "net/userInfo.h"
#include "scenes/AvatarView.h"
#include "scenes/MainMenuParts.h"

namespace wr::scenes {

namespace colors = ui::colors;
using ui::GameObject;

namespace {

constexpr float kItemWidth = 320, kItemHeight = 420;

// One avatar of the grid: its picture, its price while it is for sale, and its mark.
void ShopItem(GameObject& item) {
  item.rect.sizeDelta = {kItemWidth, kItemHeight};
  item.image = platform::ImageWidget{};
  item.image->color = colors::Card;
  item.image->cornerRadius = 30;
  auto& shopItem = item.AddComponent<avatars::Button_AvatarShopItem>();
  item.button = platform::ButtonWidget{};
  item.button->onClick = [&shopItem] { shopItem.SelectBtn(); };
  item.button->sound = "click";

  GameObject& picture = ui::Image(item, "AvatarPlace", "avatar_0");
  picture.image->cornerRadius = 120;
  ui::Place(picture, {0.5f, 1}, {0, -30}, {240, 240});
  shopItem.AvatarPlace = &picture;
  GameObject& price = CoinAmount(item, "AvatarPrice", 40, {0.5f, 0}, {-20, 50}, 160);
  price.text->bold = true;
  shopItem.AvatarPrice = &price;
  GameObject& select = ui::Image(item, "ImageSelect", "", colors::Primary);
  select.image->cornerRadius = 24;
  ui::Place(select, {0.5f, 0}, {0, 40}, {220, 76});
  ui::Stretch(ui::RtlText(select, "RtlText_Label", "انتخاب", 32, colors::TextOn(colors::Primary)), 6);
  select.SetActive(false);
  shopItem.ImageSelect = &select;
  GameObject& selected = ui::Image(item, "ImageSelected", "", colors::GoldColor);
  selected.image->cornerRadius = 24;
  ui::Place(selected, {0.5f, 0}, {0, 40}, {240, 76});
  ui::Stretch(ui::RtlText(selected, "RtlText_Label", "آواتار تو", 32, colors::TextOn(colors::GoldColor)), 6);
  selected.SetActive(false);
  shopItem.ImageSelected = &selected;
}

// Builds what is seen while tab `index` is chosen: its highlighted label at `x` and, at `-x`, the
// plain button that leads to the other tab. With index 1 and x 170 the avatar label is on the
// right and a plain gold button on the left. The other tab is 1 - index, so this works for exactly
// two tabs.
void Tab(GameObject& panel, avatars::Shop& shop, int index, const char* label, float x) {
  GameObject& chosen = ui::Image(panel, "Tab" + std::to_string(index) + "_Chosen", "", colors::Primary);
  chosen.image->cornerRadius = 24;
  ui::Place(chosen, {0.5f, 1}, {x, -135}, {330, 90});
  GameObject& text = ui::RtlText(chosen, "RtlText_Label", label, 32, colors::TextOn(colors::Primary));
  text.text->bold = true;
  ui::Stretch(text, 8);
  // Shown while this tab is chosen: the other tab's button.
  const int other = 1 - index;
  GameObject& plain = ui::Button(
      panel, "Tab" + std::to_string(other) + "_Plain", other == 0 ? "سکه" : "آواتار",
      [&shop, other] { shop.EnablePanel(other); }, colors::Card, 32);
  ui::Place(plain, {0.5f, 1}, {-x, -135}, {330, 90});
  // Entry i of both lists belongs to the state in which tab i is chosen. TabsDeActive[i] therefore
  // holds the button of the other tab, not of tab i.
  shop.TabsActive.push_back(&chosen);
  shop.TabsDeActive.push_back(&plain);
}

}  // namespace

void BuildShop(GameObject& parent, menu::MainMenuHandler& menu) {
  GameObject& panel = MenuScreen(parent, names::object::UI_Shop, "فروشگاه", true, menu, true);
  auto& shop = panel.AddComponent<avatars::Shop>();
  shop.Button_AvatarShopItem = ShopItem;
  // Right to left: the avatar tab, the one the shop opens on, on the right.
  Tab(panel, shop, 0, "سکه", -170);
  Tab(panel, shop, 1, "آواتار", 170);

  GameObject& gold = ui::Group(panel, "Panel_Gold");
  // How gold is earned, with the prizes the server set.
  GameObject& goldText = ui::RtlText(gold, "RtlText_Message", "", 32);
  gold.AddComponent<menu::TextOnShow>(&goldText, [](platform::Engine& engine) {
    const auto* rules = engine.FindComponent<net::userInfo>(names::object::Gamemanager);
    return rules ? menu::GoldRule(*rules) : std::string();
  });
  ui::Place(goldText, {0.5f, 1}, {0, -260}, {620, 360});
  GameObject& coin = ui::Image(gold, "Coin", "coin", colors::GoldColor);
  ui::Place(coin, {0.5f, 1}, {0, -660}, {160, 160});

  GameObject& avatarsPage = ui::Group(panel, "Panel_Avatars");
  GameObject& view = avatarsPage.AddChild("AvatarList");
  ui::Place(view, {0.5f, 1}, {0, -240}, {700, 880});
  view.scroll = platform::ScrollViewWidget{};
  view.AddComponent<menu::ControlList>();
  GameObject& list = view.AddChild("list");
  list.rect.anchorMin = list.rect.anchorMax = list.rect.pivot = {0.5f, 1};
  list.rect.sizeDelta = {700, avatars::Shop::kPadding};
  shop.list = &list;
  shop.Panels = {&gold, &avatarsPage};
  shop.EnablePanel(1);
  menu.UI_Shop = &panel;

  // The buy confirmation: the avatar, its price, buy or not.
  GameObject* box = nullptr;
  GameObject& buy = ui::Dialog(parent, names::object::UI_PanelBuyAvatar, "خرید آواتار", "", true, &box);
  auto& offer = buy.AddComponent<avatars::UI_PanelBuyAvatar>();
  box->Child("RtlText_Message")->SetActive(false);
  avatars::Avatar& picture = AvatarView(*box, "Picture", 180);
  ui::Place(picture.gameObject(), {0.5f, 1}, {0, -120}, {180, 180});
  offer.Picture = &picture.gameObject();
  GameObject& caption = ui::RtlText(*box, "RtlText_PriceCaption", "قیمت:", 34);
  caption.text->align = platform::TextAlign::Right;
  ui::Place(caption, {0.5f, 1}, {150, -320}, {140, 60});
  GameObject& price = CoinAmount(*box, "Price", 38, {0.5f, 1}, {-50, -320}, 120);
  price.text->bold = true;
  offer.Price = &price;
  ui::DialogButton(
      *box, "Button_Buy", "خرید", [&offer] { offer.SetAvatar(); }, 0, 2);
  ui::DialogButton(
      *box, "Button_Back", "انصراف", [&menu] { menu.BackBtn(); }, 1, 2, colors::Neutral);
  menu.UI_PanelBuyAvatar = &buy;
}

}  // namespace wr::scenes
