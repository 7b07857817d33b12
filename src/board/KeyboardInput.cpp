#include "board/KeyboardInput.h"

#include "board/Canvas_MultiPlayer.h"
#include "board/GameHandler.h"
#include "board/KeyboardKey.h"
#include "board/UI_Keyboard.h"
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
  return board.Canvas_MultiPlayer && board.Canvas_MultiPlayer->BoardCovered();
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
      case platform::KeyStroke::Kind::Submit: board->submit(); break;
    }
  }
}

}  // namespace wr::board
