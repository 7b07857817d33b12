#pragma once
// Colours by role. A widget names what its colour is for (a surface, the text on one, a
// letter score, a veil); the front end resolves the role against the active palette, so
// a screen holds no colour of its own and every palette applies to every screen.
//
// Screens write `colors::Primary` (or `Color::Primary`); a text on a surface takes
// `TextOn(surface)`, a letter score `ForStatus(code)` and its letter `TextOn(ForStatus(code))`.

#include <cstdint>

namespace wr::platform {

enum class Color : std::uint8_t {
  // Surfaces.
  Background,  // behind every scene
  Panel,       // full-screen panels and dialog boxes
  Card,        // boxes and bars on a panel (coins, menu bar)
  Header,      // header strips, title bars, the loading screen
  Primary,     // the main action
  Secondary,   // a second action (news)
  Neutral,     // back, cancel, mute
  Danger,      // quit, cancel a search, notification badges
  Bronze,      // the three leagues
  Silver,
  GoldColor,
  Correct,   // letter scores: right letter, right place
  Included,  // present elsewhere
  Wrong,     // absent
  Unscored,  // a cell or key not scored yet; a slider's track
  // Texts, each for the surfaces it is named after.
  Text,       // on Background, Panel and Card
  TextMuted,  // secondary lines and placeholders, on the same
  LightText,  // on Header and on the veils
  TextOnPrimary,
  TextOnSecondary,
  TextOnNeutral,
  TextOnDanger,
  TextOnBronze,
  TextOnSilver,
  TextOnGold,
  TextOnCorrect,
  TextOnIncluded,
  TextOnWrong,
  TextOnUnscored,
  TextSuccess,  // a win, on Background, Panel and Card
  TextDanger,   // a loss or an error, on the same
  // Accents, veils and pictures.
  Accent,   // a slider's fill, the caret
  Dim,      // dims the screen behind a dialog
  Veil,     // covers the screen during a scene change
  Clear,    // draws nothing (an overlay that only takes the pointer)
  Picture,  // a picture drawn with its own colours
};

inline constexpr int kColorCount = static_cast<int>(Color::Picture) + 1;

namespace colors {
using enum Color;
}  // namespace colors

// The role's name as written above ("TextOnGold").
const char* NameOf(Color role);

// The text role made for a surface; Text for a role that is not a surface.
Color TextOn(Color surface);

// The surface of a LetterStatus code: 0 wrong, 1 included, 2 correct, others unscored.
Color ForStatus(int letterStatus);

}  // namespace wr::platform
