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
  change.image->cornerRadius = 90;
  ui::Place(change, {0.5f, 1}, {0, -138}, {180, 180});
  avatars::Avatar& avatar = AvatarView(change, "Avatar", 164);
  ui::Stretch(avatar.gameObject(), 8);
  stats.avatar = &avatar.gameObject();
  GameObject& hint = ui::RtlText(panel, "RtlText_ChangeAvatar", "برای تغییر آواتار بزن", 24, colors::TextMuted);
  ui::Place(hint, {0.5f, 1}, {0, -322}, {400, 36});

  // The name: a field with its count of letters, its save button once edited (Enter in
  // the field saves too), and why a name did not go.
  GameObject& field = ui::Image(panel, "PlayerName", "", colors::Card);
  field.image->cornerRadius = 20;
  ui::Place(field, {0.5f, 1}, {80, -370}, {440, 90});
  field.input = platform::TextInputWidget{};
  field.input->placeholder = "نام تو";
  field.input->maxLength = static_cast<int>(menu::UI_State::kMaxName);
  field.input->onSubmit = [&stats] { stats.SubmitName(); };
  field.text = platform::TextWidget{};
  field.text->rightToLeft = true;
  field.text->fontSize = 38;
  field.text->color = colors::Text;
  stats.PlayerName = &field;
  GameObject& length = ui::RtlText(panel, "RtlText_NameLength", "", 22, colors::TextMuted);
  length.text->align = platform::TextAlign::Right;
  ui::Place(length, {0.5f, 1}, {80, -462}, {440, 32});
  stats.RtlText_NameLength = &length;
  GameObject& save = ui::Button(
      panel, "Button_Registername", "ذخیره", [&stats] { stats.ChangeDisplayName(); }, colors::Primary, 32);
  ui::Place(save, {0.5f, 1}, {-240, -370}, {170, 90});
  save.SetActive(false);
  stats.Button_Registername = &save;
  GameObject& notice = ui::RtlText(panel, "RtlText_Notice", "", 26, colors::TextDanger);
  ui::Place(notice, {0.5f, 1}, {0, -496}, {640, 40});
  notice.SetActive(false);
  stats.RtlText_Notice = &notice;

  GameObject& record = ProfileCard(panel, "Record", 548, 160);
  stats.RtlText_PlayNumber = &StatRow(record, "RtlText_PlayNumber", "بازی‌های انجام شده", -20);
  stats.RtlText_WinrateNumber = &StatRow(record, "RtlText_WinrateNumber", "درصد برد", -86);
  stats.RtlText_WinrateNumber->text->suffix = "٪";

  // The level and the experience towards the next one.
  GameObject& level = ProfileCard(panel, "LevelCard", 724, 196);
  GameObject& now = ui::RtlText(level, "RtlText_LevelNumberNow", "", 34);
  now.text->bold = true;
  ui::Place(now, {1, 1}, {-30, -24}, {90, 56});
  GameObject& next = ui::RtlText(level, "RtlText_LevelNumberNext", "", 34);
  next.text->bold = true;
  ui::Place(next, {0, 1}, {30, -24}, {90, 56});
  GameObject& caption = ui::RtlText(level, "RtlText_LevelCaption", "سطح", 30);
  ui::Place(caption, {0.5f, 1}, {0, -24}, {200, 56});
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
  ui::Place(login, {0.5f, 0}, {0, 110}, {520, 110});
  stats.Button_Login = &login;
  GameObject& registered = ui::Image(panel, "ImageRegistered", "", colors::Card);
  registered.image->cornerRadius = 28;
  ui::Place(registered, {0.5f, 0}, {0, 110}, {520, 110});
  GameObject& linked = ui::RtlText(registered, "RtlText_Linked", "حساب تو به گوگل متصل است", 32);
  ui::Stretch(linked, 10);
  registered.SetActive(false);
  stats.ImageRegistered = &registered;

  // Where no browser opens the sign-in page: its address, to open by hand, and a copy.
  GameObject& box = ui::Image(panel, "LinkAddress", "", colors::Card);
  box.image->cornerRadius = 28;
  ui::Place(box, {0.5f, 0}, {0, 16}, {660, 230});
  GameObject& address = ui::Text(box, "LinkAddressText", "", 24);
  address.text->latinDigits = true;
  ui::Place(address, {0.5f, 1}, {0, -20}, {620, 80});
  GameObject& copy = ui::Button(
      box, "Button_CopyAddress", "کپی نشانی", [&stats] { stats.CopyLinkAddress(); }, colors::Primary, 30);
  ui::Place(copy, {0.5f, 0}, {0, 20}, {300, 90});
  box.SetActive(false);
  stats.LinkAddress = &box;
  stats.LinkAddressText = &address;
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
