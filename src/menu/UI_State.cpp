#include "menu/UI_State.h"

#include "menu/ExperienceText.h"

#include <algorithm>

#include "menu/MainMenuHandler.h"
#include "menu/MenuSeams.h"
#include "menu/WinRate.h"
#include "names/Names.h"
#include "net/DisplayName.h"
#include "net/LoginDeepLink.h"
#include "net/NetHandler.h"
#include "net/userInfo.h"
#include "platform/CleanText.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace wr::menu {

namespace {

void SetText(platform::GameObject* o, const std::string& value) {
  if (o && o->text) o->text->text = value;
}

void Show(platform::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

const char kRefusedCharacter[] = "نام نویسه‌ای دارد که پذیرفته نمی‌شود";

MainMenuHandler* Menu(const platform::Engine& e) {
  return e.FindComponent<MainMenuHandler>(names::object::Canvas_MainMenu);
}

}  // namespace

std::optional<std::string> UI_State::NameProblem(const std::string& name) {
  if (name.find_first_not_of(" \t") == std::string::npos) return "نام نمی‌تواند خالی باشد";
  // The server's rule: no control or direction character, and a letter that shows.
  const auto length = platform::CleanTextLength(name);
  if (!length || !net::DisplayNameAllowed(name)) return kRefusedCharacter;
  if (*length > kMaxName) return "نام حداکثر ۲۴ حرف است";
  return std::nullopt;
}

float UI_State::ExperienceShare(std::int64_t xp, int level, int formulaX, int formulaY) {
  // With formulaX 100, formulaY 50 and level 3 the need is 350, so 175 xp fills half the bar. The
  // product is widened first to keep a high level from overflowing an int.
  const long long need = static_cast<long long>(formulaX) * level + formulaY;
  if (need <= 0) return 1;
  const float share = static_cast<float>(xp) * 100.f / static_cast<float>(need) / 100.f;
  return std::clamp(share, 0.f, 1.f);
}

void UI_State::OnShow() { SetInfo(); }

void UI_State::SetInfo() {
  userinfo = engine().FindComponent<net::userInfo>(names::object::Gamemanager);
  if (!userinfo) return;
  const net::userInfo& u = *userinfo;
  if (PlayerName && PlayerName->input) PlayerName->input->text = u.Displayname;
  shownName_ = u.Displayname;
  SetText(RtlText_PlayNumber, std::to_string(static_cast<long long>(u.win) + u.loss));
  SetText(RtlText_LevelNumberNow, std::to_string(u.level));
  SetText(RtlText_LevelNumberNext, std::to_string(u.level + 1));
  SetText(RtlText_WinrateNumber, WinRate(u.win, u.loss));
  if (auto* picture = avatar ? avatar->GetComponent<AvatarPicture>() : nullptr) picture->SetAvatar(u.Avatar);
  const bool linked = !u.Email.empty();
  Show(Button_Login, !linked);
  Show(ImageRegistered, linked);
  Show(Button_Registername, false);
  Notice("");
  Show(LinkAddress, false);
  ShowNameLength();
  if (slider && slider->slider) slider->slider->value = ExperienceShare(u.xp, u.level, u.formulaX, u.formulaY);
  SetText(RtlText_XpAmount, ExperienceText(u.xp, static_cast<std::int64_t>(u.formulaX) * u.level + u.formulaY));
}

void UI_State::OnFrame() {
  if (!PlayerName || !PlayerName->input || PlayerName->input->text == shownName_) return;
  shownName_ = PlayerName->input->text;
  ChangeInput();
  ShowNameLength();
}

void UI_State::ShowNameLength() {
  if (!PlayerName || !PlayerName->input || !RtlText_NameLength || !RtlText_NameLength->text) return;
  const std::size_t letters = platform::CleanTextLength(PlayerName->input->text).value_or(0);
  RtlText_NameLength->text->text = std::to_string(letters) + " از " + std::to_string(kMaxName) + " حرف";
  // At the limit the field takes no more letters: the count says why.
  RtlText_NameLength->text->color = letters >= kMaxName ? platform::Color::TextDanger : platform::Color::TextMuted;
}

void UI_State::SubmitName() {
  if (!PlayerName || !PlayerName->input) return;
  if (PlayerName->input->text != shownName_) {
    shownName_ = PlayerName->input->text;
    ChangeInput();
    ShowNameLength();
  }
  if (Button_Registername && Button_Registername->activeSelf()) ChangeDisplayName();
}

// Work only when the name field holds a text the panel has not seen.
double UI_State::SecondsUntilFrameWork() const {
  const bool changed = PlayerName && PlayerName->input && PlayerName->input->text != shownName_;
  return changed ? 0 : kNoFrameWork;
}

void UI_State::ChangeInput() {
  Show(Button_Registername, true);
  Notice("");
}

void UI_State::Notice(const std::string& text) {
  SetText(RtlText_Notice, text);
  // An empty text hides the notice object as well as clearing it.
  Show(RtlText_Notice, !text.empty());
}

void UI_State::ChangeDisplayName() {
  if (!PlayerName || !PlayerName->input) return;
  const std::string name = PlayerName->input->text;
  // A name the server would refuse is not sent: the player learns why at once.
  if (auto problem = NameProblem(name)) {
    Notice(*problem);
    return;
  }
  auto* api = engine().FindComponent<net::NetHandler>(names::object::Gamemanager);
  // Leaves before the loading overlay goes up, since no request would follow it.
  if (!api) return;
  if (auto* menu = Menu(engine())) menu->ShowLoading(true);
  api->SetUserDisplayName(name);
  Show(Button_Registername, false);
}

void UI_State::NameRefused(const std::string& name) {
  Notice(NameProblem(name).value_or(kRefusedCharacter));
  Show(Button_Registername, true);
}

void UI_State::LoginBtn() {
  auto* api = engine().FindComponent<net::NetHandler>(names::object::Gamemanager);
  if (!api) return;
  const std::string address = api->ServerAddress + "api/gauth-consent";
  // The code that comes back from this page is taken without asking, also when the player
  // opens it by hand.
  net::LoginDeepLink::MarkLoginStarted(engine());
  if (engine().device().OpenAddress(address)) return;
  platform::Log::Warn("the account-link page could not be opened");
  Notice("مرورگر باز نشد؛ این نشانی را در مرورگر باز کن");
  SetText(LinkAddressText, address);
  Show(LinkAddress, true);
}

void UI_State::CopyLinkAddress() {
  if (!LinkAddressText || !LinkAddressText->text) return;
  Notice(engine().device().CopyText(LinkAddressText->text->text) ? "نشانی کپی شد" : "کپی نشد");
}

void UI_State::OpenAvatarShop() {
  MainMenuHandler* menu = Menu(engine());
  if (!menu) return;
  menu->ShowHeader();
  menu->OpenUI_Shop();
  // The shop is opened first, then its tab is chosen; a shop without ShopTabs stays on whatever it
  // shows.
  if (auto* tabs = menu->UI_Shop ? menu->UI_Shop->GetComponent<ShopTabs>() : nullptr) tabs->EnablePanel(1);
}

}  // namespace wr::menu
