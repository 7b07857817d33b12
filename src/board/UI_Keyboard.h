#pragma once
// The keyboard as a whole: the active and inactive submit buttons, the remove button and
// the three hint buttons with their prices and spent looks.
//
// The scene sets the button, image and price-label objects; the board, the profile and
// the match link are looked up when the keyboard is created.

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::match {
class SocketHandler;
}
namespace wr::net {
class userInfo;
}

namespace wr::board {

class GameHandler;

class UI_Keyboard final : public platform::Component {
public:
  platform::GameObject* Button_Submitte = nullptr;
  platform::GameObject* Button_Submitte_NotActive = nullptr;
  platform::GameObject* Image_Notactive_WrongWords = nullptr;
  platform::GameObject* Image_Notactive_IncludedWords = nullptr;
  platform::GameObject* Image_Notactive_CorrectWords = nullptr;
  platform::GameObject* Button_Ability_WrongWords = nullptr;
  platform::GameObject* Button_Ability_CorrectWords = nullptr;
  platform::GameObject* Button_Ability_IncludedWords = nullptr;
  GameHandler* GH = nullptr;
  net::userInfo* userInfo = nullptr;
  match::SocketHandler* Socket = nullptr;
  platform::GameObject* CorrectHintPrice = nullptr;
  platform::GameObject* InCludedHintPrice = nullptr;
  platform::GameObject* WrongHintPrice = nullptr;
  std::string sceneName;

  // The remove button.
  void Remove();
  // The three price labels from the profile's prices for this match.
  void SetHintsPrice();
  // A hint's button gives way to its spent look for the rest of the match.
  void DisableWrongWordAbility() { Spend(0, Button_Ability_WrongWords, Image_Notactive_WrongWords); }
  void DisableIncludedAbility() { Spend(1, Button_Ability_IncludedWords, Image_Notactive_IncludedWords); }
  void DisableCorrectAbility() { Spend(2, Button_Ability_CorrectWords, Image_Notactive_CorrectWords); }
  bool HintSpent(int type) const { return type >= 0 && type < 3 && spent_[static_cast<std::size_t>(type)]; }

protected:
  void OnCreate() override;
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  void Spend(int type, platform::GameObject* button, platform::GameObject* spentLook);
  std::array<bool, 3> spent_{};
};

}  // namespace wr::board
