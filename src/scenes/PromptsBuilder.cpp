// The prompts over the main menu: the news item, the store rating, the question before a
// sign-in code that this client did not ask for is used, and the notice that the server
// refused one.

#include "menu/AccountLinkPanel.h"
#include "menu/ButtonRow.h"
#include "menu/MainMenuHandler.h"
#include "menu/NewsPanel.h"
#include "menu/RateSystem.h"
#include "names/Names.h"
#include "scenes/MainMenuParts.h"

namespace wr::scenes {

namespace colors = ui::colors;
using ui::GameObject;

void BuildPrompts(GameObject& parent, menu::MainMenuHandler& menu, const SceneContext& context) {
  GameObject* box = nullptr;

  GameObject& news = ui::Dialog(parent, names::object::UI_PanelNews, "اخبار", "", true, &box);
  auto& newsPanel = news.AddComponent<menu::NewsPanel>();
  newsPanel.RtlText = box->Child("RtlText_Message");
  newsPanel.Okbtn = &ui::DialogButton(
      *box, "Okbtn", "باشه", [&newsPanel] { newsPanel.OkBtnClick(); }, 1, 2, colors::Neutral);
  newsPanel.LinkBtn = &ui::DialogButton(
      *box, "LinkBtn", "بیشتر بخوان", [&newsPanel] { newsPanel.LinkBtnClick(); }, 0, 2);
  // After the news panel's own fill, which hides the link button of a news item without a
  // link: the close button alone stands in the middle.
  news.AddComponent<menu::ButtonRow>(std::vector<GameObject*>{newsPanel.LinkBtn, newsPanel.Okbtn},
                                     ui::PlaceDialogButton);
  menu.UI_PanelNews = &news;

  GameObject& rating = ui::Dialog(
      parent, names::object::UI_PanelRating, "به بازی امتیاز بده",
      "اگر از بازی لذت می‌بری، با امتیاز دادن از ما حمایت کن", true, &box);
  auto& rate = rating.AddComponent<menu::RateSystem>();
  rate.StoreWebHost = context.storeWebHost;
  box->Child("RtlText_Message")->rect.anchoredPosition = {0, 85};
  for (int value = 1; value <= 5; ++value) {
    // Right to left: one star on the right, five on the left.
    GameObject& star = ui::Button(
        *box, "Button_Rate" + std::to_string(value), "", [&rate, value] { rate.RateBtn(value); }, colors::GoldColor);
    star.image->picture = "star";
    ui::Place(star, {0.5f, 0.5f}, {220.f - 110.f * static_cast<float>(value - 1), -55}, {96, 96});
  }
  ui::DialogButton(
      *box, "Button_Back", "بعدا", [&menu] { menu.BackBtn(); }, 0, 1, colors::Neutral);
  menu.UI_PanelRating = &rating;

  // A sign-in code that this client did not ask for: the player decides.
  static const char kLinkWarning[] =
      "پیوند ورودی رسید که از این بازی درخواست نشده بود. با پذیرفتن آن، حساب فعلی جای خود را به آن "
      "حساب می‌دهد و اگر به گوگل متصل نباشد از دست می‌رود.";
  GameObject& link =
      ui::Dialog(parent, names::object::UI_PanelAccountLink, "ورود با حساب دیگر", kLinkWarning, false, &box);
  auto& ask = link.AddComponent<menu::AccountLinkPanel>();
  ui::DialogButton(
      *box, "Button_Ok", "ورود به آن حساب", [&ask] { ask.OkBtn(); }, 0, 2, colors::Danger);
  ui::DialogButton(
      *box, "Button_NoThanks", "نه، بمانم", [&ask] { ask.NoThanks(); }, 1, 2, colors::Neutral);
  menu.UI_PanelAccountLink = &link;

  // The server refused the code of a sign-in link (used already, too old, or cut short).
  static const char kLinkRefused[] =
      "سرور این پیوند ورود را نپذیرفت؛ شاید پیش‌تر به کار رفته، کهنه شده یا ناقص باز شده است. "
      "برای اتصال به گوگل، دوباره از صفحهٔ پروفایل وارد شو.";
  GameObject& refused =
      ui::Dialog(parent, names::object::UI_PanelLinkRefused, "پیوند ورود کار نکرد", kLinkRefused, false, &box);
  ui::DialogButton(
      *box, "Button_Ok", "باشه", [&refused] { refused.SetActive(false); }, 0, 1, colors::Neutral);
  menu.UI_PanelLinkRefused = &refused;
}

}  // namespace wr::scenes
