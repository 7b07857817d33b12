#pragma once
// Another player's profile panel: name, matches played, win rate, level and avatar. In
// the main menu it shows a profile fetched from the server; in a match scene the current
// rival, from the match state, on its first show.
//
// The scene sets the texts PlayerName RtlText_PlayNumber RtlText_WinrateNumber
// RtlText_LevelNumberNow and Avatar (an object with a menu::AvatarPicture).

#include <string>

#include "net/NetSeams.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::match {
class SocketHandler;
}

namespace wr::menu {

class UI_OtherPlayerStats final : public platform::Component, public net::OtherPlayerStatsView {
public:
  platform::GameObject* PlayerName = nullptr;
  platform::GameObject* RtlText_PlayNumber = nullptr;
  platform::GameObject* RtlText_WinrateNumber = nullptr;
  platform::GameObject* RtlText_LevelNumberNow = nullptr;
  platform::GameObject* Avatar = nullptr;
  match::SocketHandler* socket = nullptr;

  void SetInfo(int avatar, int loss, int win, const std::string& DisplayName, int level) override;
  void setinfo();

protected:
  void OnFirstShow() override;
};

}  // namespace wr::menu
