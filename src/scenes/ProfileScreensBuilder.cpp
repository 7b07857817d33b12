// The player's own stats (name that can be changed, matches, win rate, level and its
// experience bar, avatar, the Google link) and another player's profile.

#include "menu/MainMenuHandler.h"
#include "menu/UI_State.h"
#include "names/Names.h"
#include "scenes/AvatarView.h"
#include "scenes/MainMenuParts.h"
#include "scenes/ProfileParts.h"
#include "scenes/RivalProfileView.h"

namespace wr::scenes {

namespace colors = ui::colors;
using ui::GameObject;

namespace {

void BuildPlayerStats(GameObject& parent, menu::MainMenuHandler& menu) {
  GameObject& panel = MenuScreen(parent, names::object::UI_PlayerStats, "پروفایل من", true, menu);
  auto& stats = panel.AddComponent<menu::UI_State>();

  // The avatar, tapped to choose another in the shop.
  GameObject& change = ui::Button(
      panel, "Button_Avatar", "", [&stats] { stats.OpenAvatarShop(); }, colors::Card);
  change.image->cornerRadius = 110;
  ui::Place(change, {0.5f, 1}, {0, -150}, {220, 220});
  avatars::Avatar& avatar = AvatarView(change, "Avatar", 200);
  ui::Stretch(avatar.gameObject(), 10);
  stats.avatar = &avatar.gameObject();
  GameObject& hint = ui::RtlText(panel, "RtlText_ChangeAvatar", "برای تغییر آواتار بزنید", 26, colors::TextMuted);
  ui::Place(hint, {0.5f, 1}, {0, -376}, {400, 40});

  // The name: a field, its save button once edited, and why a name did not go.
  GameObject& field = ui::Image(panel, "PlayerName", "", colors::Card);
  field.image->cornerRadius = 20;
  ui::Place(field, {0.5f, 1}, {80, -430}, {440, 90});
  field.input = platform::TextInputWidget{};
  field.input->placeholder = "نام شما";
  field.input->maxLength = static_cast<int>(menu::UI_State::kMaxName);
  field.text = platform::TextWidget{};
  field.text->rightToLeft = true;
  field.text->fontSize = 38;
  field.text->color = colors::Text;
  stats.PlayerName = &field;
  GameObject& save = ui::Button(
      panel, "Button_Registername", "ذخیره", [&stats] { stats.ChangeDisplayName(); }, colors::Primary, 32);
  ui::Place(save, {0.5f, 1}, {-240, -430}, {170, 90});
  save.SetActive(false);
  stats.Button_Registername = &save;
  GameObject& notice = ui::RtlText(panel, "RtlText_Notice", "", 28, colors::TextDanger);
  ui::Place(notice, {0.5f, 1}, {0, -528}, {620, 44});
  notice.SetActive(false);
  stats.RtlText_Notice = &notice;

  GameObject& record = ProfileCard(panel, "Record", 585, 170);
  stats.RtlText_PlayNumber = &StatRow(record, "RtlText_PlayNumber", "بازی‌های انجام شده", -24);
  stats.RtlText_WinrateNumber = &StatRow(record, "RtlText_WinrateNumber", "درصد برد", -94);

  // The level and the experience towards the next one.
  GameObject& level = ProfileCard(panel, "LevelCard", 775, 200);
  GameObject& now = ui::RtlText(level, "RtlText_LevelNumberNow", "", 34);
  now.text->bold = true;
  ui::Place(now, {1, 1}, {-30, -30}, {90, 56});
  GameObject& next = ui::RtlText(level, "RtlText_LevelNumberNext", "", 34);
  next.text->bold = true;
  ui::Place(next, {0, 1}, {30, -30}, {90, 56});
  GameObject& caption = ui::RtlText(level, "RtlText_LevelCaption", "سطح", 30);
  ui::Place(caption, {0.5f, 1}, {0, -30}, {200, 56});
  GameObject& bar = level.AddChild("slider");
  bar.slider = platform::SliderWidget{};
  bar.slider->rightToLeft = true;  // from this level on the right to the next on the left
  ui::Place(bar, {0.5f, 0}, {0, 62}, {560, 36});
  GameObject& amount = ui::RtlText(level, "RtlText_XpAmount", "", 26, colors::TextMuted);
  ui::Place(amount, {0.5f, 0}, {0, 16}, {560, 40});
  stats.RtlText_LevelNumberNow = &now;
  stats.RtlText_LevelNumberNext = &next;
  stats.slider = &bar;
  stats.RtlText_XpAmount = &amount;

  // The Google link, or the mark of a linked account.
  GameObject& login = ui::Button(
      panel, "Button_Login", "اتصال به حساب گوگل", [&stats] { stats.LoginBtn(); }, colors::Secondary, 34);
  ui::Place(login, {0.5f, 0}, {0, 120}, {520, 110});
  stats.Button_Login = &login;
  GameObject& registered = ui::Image(panel, "ImageRegistered", "", colors::Card);
  registered.image->cornerRadius = 28;
  ui::Place(registered, {0.5f, 0}, {0, 120}, {520, 110});
  GameObject& linked = ui::RtlText(registered, "RtlText_Linked", "حساب شما به گوگل متصل است", 32);
  ui::Stretch(linked, 10);
  registered.SetActive(false);
  stats.ImageRegistered = &registered;
  menu.UI_PlayerStats = &panel;
}

void BuildOtherPlayerStats(GameObject& parent, menu::MainMenuHandler& menu) {
  GameObject& panel = MenuScreen(parent, names::object::UI_OtherPlayerStats, "پروفایل بازیکن", true, menu);
  RivalProfileView(panel);
  menu.UI_OtherPlayerStats = &panel;
}

}  // namespace

void BuildProfileScreens(GameObject& parent, menu::MainMenuHandler& menu) {
  BuildPlayerStats(parent, menu);
  BuildOtherPlayerStats(parent, menu);
}

}  // namespace wr::scenes
