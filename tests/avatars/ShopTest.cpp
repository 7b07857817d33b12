// The shop's avatar grid, choosing an avatar, and buying one: the grid's size, the marks,
// the gold tests, one charge however often the buy is confirmed, and the header after.

#include "avatars/Shop.h"

#include "avatars/Button_AvatarShopItem.h"
#include "avatars/UI_PanelBuyAvatar.h"
#include "menu/Header.h"
#include "menu/ScreenWorld.h"

namespace wr::avatars {
namespace {

using menu::testing::FakePicture;
using menu::testing::kDt;
using menu::testing::ScreenWorld;
using platform::GameObject;

// Fills in one grid item the way the shop expects its template to. The shop calls it for the items
// it makes, so whatever an item reads has to be attached here.
void Item(GameObject& item) {
  auto& i = item.AddComponent<Button_AvatarShopItem>();
  i.AvatarPlace = &item.AddChild("Picture");
  i.AvatarPlace->image.emplace();
  i.AvatarPrice = ScreenWorld::Label(item, "Price");
  i.ImageSelect = &item.AddChild("Select");
  i.ImageSelected = &item.AddChild("Selected");
  // Both marks start hidden, so one that shows in a test was switched on by the shop's code.
  i.ImageSelect->SetActive(false);
  i.ImageSelected->SetActive(false);
}

// Puts a shop, its buy panel and the header on the screen objects that ScreenWorld supplies, and
// wires them by hand. The tests then tap items, answer the recorded requests themselves and look
// at profile, catalogue and panels.
class ShopTest : public ::testing::Test, protected ScreenWorld {
protected:
  void SetUp() override {
    GameObject& panel = *o["UI_Shop"];
    shop = &panel.AddComponent<Shop>();
    shop->Button_AvatarShopItem = Item;
    shop->list = &panel.AddChild("List");
    // The three lists run in parallel: index 0 or 1 picks a tab's two markers and its page.
    for (int tab = 0; tab < 2; ++tab) {
      shop->TabsActive.push_back(&panel.AddChild("On" + std::to_string(tab)));
      shop->TabsDeActive.push_back(&panel.AddChild("Off" + std::to_string(tab)));
      shop->Panels.push_back(&panel.AddChild("Page" + std::to_string(tab)));
    }
    GameObject& buy = *o["UI_PanelBuyAvatar"];
    offer = &buy.AddComponent<UI_PanelBuyAvatar>();
    offer->Picture = &Picture(buy, "Picture").gameObject();
    offer->Price = Label(buy, "Price");
    header = &o["UI_Header"]->AddComponent<menu::Header>();
    header->TextCoinNumber = Label(*o["UI_Header"], "Gold");
    header->Avatar = &Picture(*o["UI_Header"], "Avatar").gameObject();
    // The catalogue as the server left it: 1 and 2 free, 3 owned, the rest for sale.
    for (auto& entry : catalogue->avatars) entry.value = 100 * entry.Id;
    // These calls must follow the loop, which prices every entry at 100 times its Id. They replace
    // that for 1 to 3 only, so 4 still costs 400 and 5 costs 500, the prices the buying tests
    // count on.
    catalogue->checkStatus(1, false, 0);
    catalogue->checkStatus(2, false, 0);
    catalogue->checkStatus(3, true, 300);
    // Exactly the price of avatar 5 and 100 more than that of avatar 4.
    profile->Gold = 500;
    profile->Avatar = 2;
  }
  void OpenShop() {
    menu->OpenUI_Shop();
    Anim();
  }
  // Passes over destroyed children, since items of an earlier grid can still hang in the list
  // after a rebuild and would be counted twice.
  std::vector<Button_AvatarShopItem*> Items() const {
    std::vector<Button_AvatarShopItem*> items;
    for (auto& c : shop->list->children())
      if (!c->Destroyed()) items.push_back(c->GetComponent<Button_AvatarShopItem>());
    return items;
  }
  // Searches the grid anew on each call. Fetch the item again after a rebuild rather than keep the
  // reference, as the old object may be gone. A missing id throws and so fails the test.
  Button_AvatarShopItem& ItemFor(int id) const {
    for (auto* item : Items())
      if (item->AvatarID == id) return *item;
    throw std::runtime_error("no item " + std::to_string(id));
  }
  // Runs the gold count to its end.
  void CountDone() { h.RunFor(3, kDt); }  // a step each frame

  Shop* shop = nullptr;
  UI_PanelBuyAvatar* offer = nullptr;
  menu::Header* header = nullptr;
};

TEST_F(ShopTest, TheGridHoldsEveryEntryButTheFirstTwoToARow) {
  struct Case {
    std::size_t entries, items;
    float height;
  };
  // Entry 0 is left out, so 9 entries give 8 items in four rows and 10 give 9 items in five. The
  // ninth item starts a row of its own, and that row adds 450 to the height.
  for (const Case& c : {Case{9, 8, 2100}, Case{10, 9, 2550}}) {
    SCOPED_TRACE(c.entries);
    // Swaps the entries inside the existing catalogue component, so the shop finds the new ones
    // without being wired again.
    catalogue->avatars = net::AvatarsStatus(c.entries).avatars;
    shop->SetAvatarList();
    const auto items = Items();
    ASSERT_EQ(items.size(), c.items);
    EXPECT_EQ(shop->list->rect.sizeDelta.y, c.height);
    for (std::size_t k = 0; k < items.size(); ++k) {
      EXPECT_EQ(items[k]->AvatarID, static_cast<int>(k) + 1);
      EXPECT_EQ(items[k]->AvatarPlace->image->picture, "avatar_" + std::to_string(k + 1));
      const auto& at = items[k]->gameObject().rect.anchoredPosition;
      EXPECT_EQ(at.x > 0, k % 2 == 0) << "right to left: the first of a row on the right";
      // Integer division gives the row: items 0 and 1 share row 0, while item 3 is in row 1 on the
      // left, one row height further down.
      EXPECT_EQ(at.y, -(Shop::kTopMargin + static_cast<float>(k / 2) * Shop::kRowHeight));
    }
  }
}

TEST_F(ShopTest, EachItemShowsWhetherItIsChosenAvailableOrForSale) {
  OpenShop();
  struct Case {
    int id;
    bool selected, select, price;
  };
  // Exactly one of the three marks shows for each item. Avatar 2 is both free and chosen, and
  // being chosen wins.
  const Case cases[] = {{2, true, false, false},   // chosen (and free)
                        {1, false, true, false},   // free
                        {3, false, true, false},   // owned
                        {4, false, false, true}};  // for sale
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const Button_AvatarShopItem& item = ItemFor(c.id);
    EXPECT_EQ(item.ImageSelected->activeSelf(), c.selected);
    EXPECT_EQ(item.ImageSelect->activeSelf(), c.select);
    EXPECT_EQ(item.AvatarPrice->activeSelf(), c.price);
  }
  EXPECT_EQ(ItemFor(4).AvatarPrice->text->text, "400");
  EXPECT_TRUE(o["UI_Shop"]->Child("Page1")->activeSelf()) << "the shop opens on its avatars";
  EXPECT_FALSE(o["UI_Shop"]->Child("Page0")->activeSelf());
  shop->EnablePanel(0);
  EXPECT_TRUE(o["UI_Shop"]->Child("On0")->activeSelf());
  // The marker for the closed state stays on under the open tab too, so it can't be used to tell
  // which tab is open.
  EXPECT_TRUE(o["UI_Shop"]->Child("Off0")->activeSelf());
  EXPECT_FALSE(o["UI_Shop"]->Child("Page1")->activeSelf());
}

TEST_F(ShopTest, AnAvatarForSaleNeedsItsPriceInGold) {
  OpenShop();
  // One short of the price, and set after the grid was built: the test of the gold has to use the
  // amount at the moment of the tap.
  profile->Gold = 499;
  ItemFor(5).SelectBtn();  // 500
  Anim();
  EXPECT_EQ(menu->OpenPanelStack.back(), o["UI_PanelNoCoin"]);
  // Closes the no-coin panel first, so that the next look at the top of the stack sees only what
  // the second tap opened.
  menu->BackBtn();
  Anim();
  profile->Gold = 500;
  ItemFor(5).SelectBtn();
  Anim();
  EXPECT_EQ(menu->OpenPanelStack.back(), o["UI_PanelBuyAvatar"]) << "gold equal to the price is enough";
  EXPECT_EQ(offer->id, 5);
  EXPECT_EQ(offer->Price->text->text, "500");
  EXPECT_EQ(offer->Picture->GetComponent<FakePicture>()->calls.back(), "avatar 5");
  EXPECT_TRUE(Lines().empty()) << "nothing is bought before the confirmation";
}

TEST_F(ShopTest, AnOwnedAvatarIsChosenAndTheHeaderAndGridFollow) {
  OpenShop();
  ItemFor(3).SelectBtn();
  EXPECT_TRUE(o["UI_Loading"]->activeSelf());
  ASSERT_EQ(Lines(), (std::vector<std::string>{"POST api/account"}));
  EXPECT_EQ(sent[0].body, R"({"avatar":3})");
  // Until this answer arrives only the request exists; the profile, header and grid are checked
  // after it because they follow the server's reply.
  Answer(0, 200, "{}");
  EXPECT_EQ(profile->Avatar, 3);
  EXPECT_EQ(header->Avatar->GetComponent<FakePicture>()->calls.back(), "avatar 3");
  EXPECT_FALSE(o["UI_Loading"]->activeSelf()) << "the rebuilt grid ends the busy overlay";
  h.Frame(kDt);
  EXPECT_TRUE(ItemFor(3).ImageSelected->activeSelf()) << "the grid shows the new choice";
  EXPECT_FALSE(ItemFor(2).ImageSelected->activeSelf());
}

TEST_F(ShopTest, ABuyConfirmedTwiceChargesOnceAndChoosesTheAvatar) {
  OpenShop();
  ItemFor(4).SelectBtn();
  Anim();
  offer->SetAvatar();
  offer->SetAvatar();  // a second tap while the first is on its way
  ASSERT_EQ(Lines(), (std::vector<std::string>{"POST api/assets/unlock?assetId=4"}));
  EXPECT_EQ(sent[0].body, "{}");
  // Goes past the buy panel straight to the request code, which must hold back a second purchase
  // by itself and not rely on the panel.
  api->UnlockAvatar(4);  // any other way in: still one purchase on its way
  EXPECT_EQ(Lines().size(), 1u);

  // The gold in the answer is 500 less the price of 400. Handling it sends the account request as
  // well, so choosing needs no further tap.
  Answer(0, 200, R"({"id":4,"gold":100})");
  EXPECT_EQ(Lines().back(), "POST api/account") << "a bought avatar is also chosen";
  EXPECT_EQ(sent.back().body, R"({"avatar":4})");
  // The gold changes in steps over several frames, so profile and header are compared only once
  // the count has finished.
  CountDone();
  EXPECT_EQ(profile->Gold, 100);
  EXPECT_EQ(header->TextCoinNumber->text->text, "100") << "the header's gold runs down by the price";
  EXPECT_EQ(menu->OpenPanelStack.back(), o["UI_Shop"]) << "the buy panel closed";
  EXPECT_TRUE(catalogue->avatars[4].Unlock) << "owned from now on";

  // An answer to a repeated purchase of what is owned now costs nothing more.
  api->UnlockAvatarAnswer({200, "{}"}, 4);
  // Lets any count started by the repeated answer run out. Checked at once, a second charge could
  // go unseen because it would not have reached the gold yet.
  CountDone();
  EXPECT_EQ(profile->Gold, 100);
}

TEST_F(ShopTest, AFailedBuyKeepsTheGoldAndCanBeTriedAgain) {
  OpenShop();
  ItemFor(5).SelectBtn();
  Anim();
  // The local test passes, as 500 gold meets the price of 500, so the refusal can come only from
  // the server's answer.
  offer->SetAvatar();
  Answer(0, 400, R"({"error":"not enough gold"})");  // the server decides
  Anim();
  EXPECT_EQ(menu->OpenPanelStack.back(), o["UI_Panel_GeneralError"]);
  CountDone();
  EXPECT_EQ(profile->Gold, 500);
  EXPECT_FALSE(catalogue->avatars[5].Unlock);
  // Closing the error uncovers the buy panel that was left open beneath it, still holding its
  // offer.
  menu->BackBtn();
  Anim();
  ASSERT_EQ(menu->OpenPanelStack.back(), o["UI_PanelBuyAvatar"]);
  // The first confirmation blocked repeats while it was on its way. That block must be lifted
  // after a failure, so the count of two is the refused request and this one.
  offer->SetAvatar();
  EXPECT_EQ(Lines().size(), 2u) << "the panel shown again takes a new confirmation";
}

}  // namespace
}  // namespace wr::avatars
