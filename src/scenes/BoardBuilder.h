#pragma once
// The word board and its keyboard, as the match scenes (and the tutorial) lay them out:
// ten rows of five cells in a scroll view, cell 0 on the right since Persian reads right
// to left, and the standard Persian keyboard below with the hint, remove and submit
// buttons.

#include "board/GameHandler.h"
#include "board/UI_Keyboard.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

// Letters of the on-screen keyboard, row by row, each row from its right end.
inline constexpr const char* kKeyboardRows[3][12] = {
    {"ض", "ص", "ث", "ق", "ف", "غ", "ع", "ه", "خ", "ح", "ج", "چ"},
    {"ش", "س", "ی", "ب", "ل", "ا", "ت", "ن", "م", "ک", "گ", nullptr},
    {"آ", "ظ", "ط", "ژ", "ز", "ر", "ذ", "د", "پ", "و", nullptr, nullptr},
};

struct BoardLayout {
  float top = 190;     // the board starts this far below the parent's top edge
  bool hints = true;   // the three hint buttons with their prices
  bool marks = false;  // the score marks beside the colours of cells and keys
};

// Builds "GameHandler" (the board, its rows and keyboard) under `parent`.
board::GameHandler& BuildBoard(ui::GameObject& parent, const BoardLayout& layout);

}  // namespace wr::scenes
