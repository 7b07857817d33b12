#pragma once
// How the game is drawn, as the player set it: the palette, whether things move, and
// whether a shape stands beside each score's colour. The engine holds it; scenes read it
// when they are built, the front end when it draws, the settings panel changes it.

#include "platform/Palette.h"

namespace wr::platform {

class PreferenceStore;

struct Appearance {
  PaletteName palette = PaletteName::Normal;
  bool paletteFixed = false;   // the config file or a flag chose the palette at start
  bool reducedMotion = false;  // rows and panels appear at once; nothing pops or shakes
  bool scoreMarks = false;     // a corner for the right place, a dot for elsewhere
};

// The marks are on unless the player says otherwise in the palettes chosen by players
// who tell the score colours apart poorly.
bool MarksByDefault(PaletteName palette);

// The palette the player chose in the settings panel, if one is stored.
std::optional<PaletteName> StoredPalette(const PreferenceStore& prefs);
// The stored choices with `palette` as the palette: reduced motion, and the marks (by
// the palette's default while the player has not set them).
Appearance StoredAppearance(const PreferenceStore& prefs, PaletteName palette);

}  // namespace wr::platform
