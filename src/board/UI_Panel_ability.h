#pragma once
// The hint confirmation panel (and the not-enough-gold panel, which carries the same
// component): which hint, its price and the player's gold; confirm sends the request.
//
// The scene sets WrongWords, IncludedWords and CorrectWords (the three contents, one
// shown) and the two number texts.

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::board {

class Canvas_MultiPlayer;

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
  // Confirm: asks the board for the hint, then closes the panel.
  void OKBtn();
  // Cancel: closes the panel; nothing is sent.
  void Close();

private:
  board::Canvas_MultiPlayer* Controller();
};

}  // namespace wr::board
