#include "board/KeyboardInput.h"

#include "board/BoardSeams.h"
#include "board/Canvas_MultiPlayer.h"
#include "board/GameHandler.h"
#include "board/KeyboardKey.h"
#include "board/UI_Keyboard.h"
#include "board/Ui.h"
#include "names/Names.h"
#include "platform/Engine.h"

namespace wr::board {

void KeyboardInput::OnShow() { engine().input().SetLettersWanted(true); }

void KeyboardInput::OnHide() { engine().input().SetLettersWanted(false); }

KeyboardKey* KeyboardInput::KeyFor(const std::string& letter) const {
  if (auto* board = gameObject().GetComponent<GameHandler>())
    for (KeyboardKey* key : board->AllKeys())
      if (key->KeyWOrd == letter) return key;
  return nullptr;
}

bool KeyboardInput::BoardCovered(const GameHandler& board) const {
  if (board.Canvas_MultiPlayer) return board.Canvas_MultiPlayer->BoardCovered();
  const auto* tutorial = engine().FindComponent<TutorialScreen>(names::object::Canvas_Tutorial);
  return tutorial && tutorial->BoardCovered();
}

void KeyboardInput::Submit(GameHandler& board) const {
  // Short of five letters, Enter does what a tap on the inactive submit button does,
  // when that button does anything (the tutorial says why it is inactive).
  platform::GameObject* idle = board.UI_Keyboard ? board.UI_Keyboard->Button_Submitte_NotActive : nullptr;
  if (LetterCount(board.Words) < 5 && idle && idle->button && idle->button->onClick)
    idle->button->onClick();
  else
    board.submit();
}

void KeyboardInput::OnFrame() {
  const std::vector<platform::KeyStroke>& strokes = engine().input().KeyStrokes();
  if (strokes.empty()) return;
  GameHandler* board = gameObject().GetComponent<GameHandler>();
  if (!board) return;
  for (const platform::KeyStroke& stroke : strokes) {
    // Looked at again for each key: a submit puts the busy overlay up at once, and a
    // second Enter in the same frame must not send the guess twice.
    if (BoardCovered(*board)) return;
    switch (stroke.kind) {
      case platform::KeyStroke::Kind::Letter:
        if (KeyboardKey* key = KeyFor(stroke.letter)) key->KeySelected();
        break;
      case platform::KeyStroke::Kind::Remove:
        if (board->UI_Keyboard) board->UI_Keyboard->Remove();
        break;
      case platform::KeyStroke::Kind::Submit: Submit(*board); break;
    }
  }
}

// Only input gives it work, and input wakes the frame loop by itself.
double KeyboardInput::SecondsUntilFrameWork() const { return kNoFrameWork; }

}  // namespace wr::board
