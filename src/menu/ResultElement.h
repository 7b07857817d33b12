#pragma once
// One row of the match history: the opponent's name, level and avatar, the answer word,
// and a background for the outcome. A tap opens the opponent's profile.
//
// The scene sets the backgrounds ImageBackDraw ImageBackWin ImageBackLose, the texts
// RtlText_AnswerWord RtlText_Playername RtlText_LevelNumber, and GeneralAvatar (an object
// with a menu::AvatarPicture).

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::menu {

class ResultElement final : public platform::Component {
public:
  platform::GameObject* ImageBackDraw = nullptr;
  platform::GameObject* ImageBackWin = nullptr;
  platform::GameObject* ImageBackLose = nullptr;
  platform::GameObject* RtlText_AnswerWord = nullptr;
  platform::GameObject* RtlText_Playername = nullptr;
  platform::GameObject* RtlText_LevelNumber = nullptr;
  platform::GameObject* GeneralAvatar = nullptr;
  std::string userid;

  void setinfo(const std::string& OpponentUserId, const std::string& OpponentName, const std::string& OpponentAvatar,
               const std::string& matchAnswer, const std::string& matchStatus, const std::string& level);
  void getuserprofile();
};

}  // namespace wr::menu
