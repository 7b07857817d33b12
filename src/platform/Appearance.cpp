#include "platform/Appearance.h"

#include "names/PrefKeys.h"
#include "platform/PreferenceStore.h"

namespace wr::platform {

bool MarksByDefault(PaletteName palette) {
  return palette == PaletteName::HighContrast || palette == PaletteName::ColorBlind;
}

std::optional<PaletteName> StoredPalette(const PreferenceStore& prefs) {
  return ParsePaletteName(prefs.GetString(names::pref::Palette));
}

Appearance StoredAppearance(const PreferenceStore& prefs, PaletteName palette) {
  Appearance a;
  a.palette = palette;
  a.reducedMotion = prefs.GetInt(names::pref::ReducedMotion) != 0;
  a.scoreMarks =
      prefs.HasKey(names::pref::ScoreMarks) ? prefs.GetInt(names::pref::ScoreMarks) != 0 : MarksByDefault(palette);
  return a;
}

}  // namespace wr::platform
