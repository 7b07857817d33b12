#pragma once
// Colours of the game: letter scores and the common surfaces. The high-contrast theme,
// for colour-blind players, puts orange and blue where the usual theme has green and
// yellow.

#include "platform/Widgets.h"

namespace wr::render {

struct Theme {
  platform::Color correct;     // right letter, right place
  platform::Color included;    // letter present elsewhere
  platform::Color wrong;       // letter absent
  platform::Color unscored;    // cell or key not scored yet
  platform::Color background;  // behind every scene
  platform::Color text;
  platform::Color accent;  // slider fill, caret
  bool highContrast = false;

  // The colour of a LetterStatus code (0 wrong, 1 included, 2 correct; others unscored).
  platform::Color ForStatus(int letterStatus) const;
  // The usual theme's correct and included colours, wherever they appear on a widget,
  // become this theme's: screens keep using the usual palette and the player's choice
  // still applies everywhere.
  platform::Color Remap(platform::Color c) const;
};

Theme StandardTheme();
Theme HighContrastTheme();
inline Theme MakeTheme(bool highContrast) { return highContrast ? HighContrastTheme() : StandardTheme(); }

}  // namespace wr::render
