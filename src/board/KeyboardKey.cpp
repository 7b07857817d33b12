#include "board/KeyboardKey.h"

#include "board/GameHandler.h"
#include "board/Ui.h"
#include "names/Names.h"
#include "platform/Engine.h"

namespace wr::board {

void KeyboardKey::KeySelected() {
  if (auto* board = engine().FindComponent<GameHandler>(names::object::GameHandler))
    board->AddWord(keyWordstr, &gameObject());
}

void KeyboardKey::SetStatus(platform::GameObject* Active) {
  for (platform::GameObject* look : {Button_General, Button_Correct, Button_Included, Button_Wrong}) Show(look, false);
  Show(Active, true);
}

void KeyboardKey::GeneralBtn() { SetStatus(Button_General); }

void KeyboardKey::CorrectBtn() {
  SetStatus(Button_Correct);
  status = 2;
}

void KeyboardKey::IncludedBtn() {
  if (status == 2) return;
  SetStatus(Button_Included);
  status = 1;
}

void KeyboardKey::WrongBtn() {
  if (status == 1 || status == 2) return;
  SetStatus(Button_Wrong);
  status = 0;
}

}  // namespace wr::board
