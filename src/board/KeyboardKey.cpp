/*
 * Passes a tapped key's letter to the board and shows the best score known for that key. The
 * scoring methods switch looks through SetStatus and never lower status from correct or included.
 */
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

platform::GameObject* KeyboardKey::Look() const {
  for (platform::GameObject* look : {Button_General, Button_Correct, Button_Included, Button_Wrong})
    if (look && look->activeSelf()) return look;
  return nullptr;
}

void KeyboardKey::SetStatus(platform::GameObject* Active) {
  // Compared before the looks are hidden, as Look() finds the one still active; setting the same
  // look again brings no pop.
  const bool changed = Active && Active != Look();
  for (platform::GameObject* look : {Button_General, Button_Correct, Button_Included, Button_Wrong}) Show(look, false);
  Show(Active, true);
  if (changed) engine().Animate(gameObject(), platform::TweenKind::Pop, kPopSeconds);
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
  // A letter typed twice and coded 2, then 0, stays correct.
  if (status == 1 || status == 2) return;
  SetStatus(Button_Wrong);
  status = 0;
}

}  // namespace wr::board
