#pragma once
// One key of the on-screen keyboard: its letter, its four looks (unscored, correct,
// included, wrong) and the LetterStatus it shows. A key's look never goes down: correct
// stays correct, included can only become correct. A key that changes its look pops.
//
// The scene sets KeyWOrd (the letter), KeyWord (the label) and the four look objects.

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::board {

class KeyboardKey final : public platform::Component {
public:
  static constexpr double kPopSeconds = 0.2;

  platform::GameObject* KeyWord = nullptr;  // the label; never changed here
  platform::GameObject* Button_General = nullptr;
  platform::GameObject* Button_Correct = nullptr;
  platform::GameObject* Button_Included = nullptr;
  platform::GameObject* Button_Wrong = nullptr;
  std::string keyWordstr;  // the letter typed, copied from KeyWOrd at creation
  int status = 0;          // the LetterStatus shown
  std::string KeyWOrd;     // the key's letter; hints are matched against it

  // The key's button: types its letter on the board.
  void KeySelected();
  // Hides the four looks and shows `Active`.
  void SetStatus(platform::GameObject* Active);
  // The look shown (nullptr before any is).
  platform::GameObject* Look() const;
  void GeneralBtn();
  void CorrectBtn();
  // The included look and status 1, unless the key is already correct.
  void IncludedBtn();
  // The wrong look and status 0, unless the key is already included or correct.
  void WrongBtn();

protected:
  void OnCreate() override { keyWordstr = KeyWOrd; }
};

}  // namespace wr::board
