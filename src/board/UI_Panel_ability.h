#pragma once
// The hint confirmation panel (and the not-enough-gold panel, which carries the same
// component): which hint, its price and the player's gold; confirm sends the request.
// In the tutorial the panels are the tutorial's: confirm gives its free hint.
//
// The scene sets WrongWords, IncludedWords and CorrectWords (the three contents, one
// shown) and the two number texts.

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::board {

class Canvas_MultiPlayer;
class TutorialScreen;

class UI_Panel_ability final : public platform::Component {
public:
  platform::GameObject* WrongWords = nullptr;
  platform::GameObject* IncludedWords = nullptr;
  platform::GameObject* CorrectWords = nullptr;
  platform::GameObject* RtlTextPriceNumber_Need = nullptr;
  platform::GameObject* RtlTextPriceNumber_Have = nullptr;
  int ActiveType = 0;
  std::string sceneName;

  // Fills the panel for hint type `Type` (0 wrong letters, 1 included, 2 correct letter).
  void SetInfo(int Type);
  // Confirm: asks the board for the hint (the tutorial gives it), then closes the panel.
  void OKBtn();
  // Cancel: closes the panel; nothing is sent.
  void Close();

private:
  board::Canvas_MultiPlayer* Controller();
  TutorialScreen* Tutorial();  // the tutorial controller, in the tutorial scene only
};

}  // namespace wr::board
