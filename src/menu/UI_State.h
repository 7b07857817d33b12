#pragma once
// The player's own stats panel (on the main menu's UI_PlayerStats): the display name,
// which can be changed, matches played, win rate, level with the experience bar, the
// avatar (a tap opens the avatar shop), and the button that links the account to Google.
//
// The scene sets PlayerName (a text field), the texts RtlText_PlayNumber
// RtlText_WinrateNumber RtlText_LevelNumberNow RtlText_LevelNumberNext RtlText_Notice
// (why a name or the link did not go), Button_Login, ImageRegistered, Button_Registername,
// slider (the experience bar) and avatar (an object with a menu::AvatarPicture).

#include <optional>
#include <string>

#include "net/NetSeams.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::net {
class userInfo;
}

namespace wr::menu {

class UI_State final : public platform::Component, public net::PlayerStatsView {
public:
  platform::GameObject* PlayerName = nullptr;
  platform::GameObject* RtlText_PlayNumber = nullptr;
  platform::GameObject* RtlText_WinrateNumber = nullptr;
  platform::GameObject* RtlText_LevelNumberNow = nullptr;
  platform::GameObject* RtlText_LevelNumberNext = nullptr;
  platform::GameObject* RtlText_Notice = nullptr;
  platform::GameObject* Button_Login = nullptr;
  platform::GameObject* ImageRegistered = nullptr;
  platform::GameObject* Button_Registername = nullptr;
  platform::GameObject* slider = nullptr;
  platform::GameObject* RtlText_XpAmount = nullptr;    // under the bar: the level's experience of what it needs
  platform::GameObject* RtlText_NameLength = nullptr;  // the name's letters of kMaxName, as it is typed
  platform::GameObject* LinkAddress = nullptr;         // shown when no browser opened the account-link page
  platform::GameObject* LinkAddressText = nullptr;     // its address, to open by hand
  platform::GameObject* avatar = nullptr;
  net::userInfo* userinfo = nullptr;

  // The longest display name, in letters (the server's limit too).
  static constexpr std::size_t kMaxName = 24;

  void SetInfo() override;
  // The name stays in the field with the reason under it, to be mended and sent again.
  void NameRefused(const std::string& name) override;
  void ChangeInput();
  void ChangeDisplayName();
  // Enter in the name field: an edit is saved as the save button would.
  void SubmitName();
  void LoginBtn();
  // Puts the account-link page's address on the clipboard.
  void CopyLinkAddress();
  void OpenAvatarShop();

  // Why `name` cannot be a display name, as the player reads it; nullopt when it can.
  static std::optional<std::string> NameProblem(const std::string& name);
  // The experience bar: xp over what the level needs (full when the formula gives none).
  static float ExperienceShare(std::int64_t xp, int level, int formulaX, int formulaY);

protected:
  void OnShow() override;
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  void Notice(const std::string& text);
  void ShowNameLength();
  std::string shownName_;  // the field's text as last seen, to notice edits
};

}  // namespace wr::menu
