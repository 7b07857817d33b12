#pragma once
// The shape beside a score's colour, so that a score reads without colour: a corner for a
// letter in the right place, a dot for a letter elsewhere in the word, nothing for a
// letter not in it. The corner sits at the top left, the dot at the bottom right: both
// clear of the letter, whose own dots sit close over or under it, and of the hint letter
// at the top right (a mini row, which has no letter, has its dot in the middle). Each
// mark is a child of the scored look it belongs to, so it shows exactly when that look
// does (a cell's with the row's reveal, a key's by the key's rules), in the text colour
// made for that look.

#include "scenes/UiKit.h"

namespace wr::scenes {

// A mark's size and place, in layout units of its look.
struct MarkShape {
  float corner = 24;        // the corner triangle's legs
  float dot = 14;           // the dot's diameter
  float inset = 5;          // of both from the look's edges
  bool dotCentred = false;  // the dot in the middle, else in the bottom-right corner
};

inline constexpr MarkShape kCellMark{24, 14, 5, false};
inline constexpr MarkShape kKeyMark{16, 11, 4, false};

// The shape of the marks of a mini row whose marks are `mark` units wide.
MarkShape MiniRowMark(float mark);

// Adds "Mark", the mark of LetterStatus `code`, to `look` (drawn in `surface`); a wrong
// letter has none. `shown` is the player's setting.
void AddScoreMark(ui::GameObject& look, int code, ui::Color surface, const MarkShape& shape, bool shown);

}  // namespace wr::scenes
