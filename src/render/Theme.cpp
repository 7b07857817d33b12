/*
 * Fills in the two palettes and maps letter scores and widget colours onto them, with the standard
 * palette doubling as the lookup key for remapping.
 */
#include "render/Theme.h"

namespace wr::render {

using platform::Color;

Theme StandardTheme() {
  Theme t;
  t.correct = Color{106, 170, 100, 255};
  t.included = Color{201, 180, 88, 255};
  t.wrong = Color{120, 124, 126, 255};
  t.unscored = Color{211, 214, 218, 255};
  t.background = Color{246, 244, 239, 255};
  t.text = Color{30, 30, 30, 255};
  t.accent = Color{74, 128, 214, 255};
  return t;
}

Theme HighContrastTheme() {
  // Copying the standard theme first keeps wrong, unscored, background and text equal in both
  // themes.
  Theme t = StandardTheme();
  t.correct = Color{245, 121, 58, 255};
  t.included = Color{133, 192, 249, 255};
  t.accent = Color{245, 121, 58, 255};
  t.highContrast = true;
  return t;
}

Color Theme::ForStatus(int letterStatus) const {
  switch (letterStatus) {
    case 0: return wrong;
    case 1: return included;
    case 2: return correct;
    default: return unscored;
  }
}

Color Theme::Remap(Color c) const {
  if (!highContrast) return c;
  static const Theme standard = StandardTheme();
  // Alpha is left out of the match and carried over from the input, so a half-transparent {106,
  // 170, 100, 128} becomes {245, 121, 58, 128}.
  auto sameRgb = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  if (sameRgb(c, standard.correct)) return Color{correct.r, correct.g, correct.b, c.a};
  if (sameRgb(c, standard.included)) return Color{included.r, included.g, included.b, c.a};
  return c;
}

}  // namespace wr::render
