// What the settings panel stored, read back at start: reduced motion, and the score
// marks, which follow the palette's default until the player sets them.

#include "platform/Appearance.h"

#include <gtest/gtest.h>

#include <functional>

#include "names/PrefKeys.h"
#include "platform/MemoryPreferenceStore.h"

namespace wr::platform {
namespace {

TEST(StoredAppearance, ReadsTheChoicesWithDefaultsByPalette) {
  struct Case {
    const char* label;
    std::function<void(PreferenceStore&)> stored;
    PaletteName palette;
    bool reducedMotion, marks;
  };
  const Case cases[] = {
      {"nothing stored, normal", [](PreferenceStore&) {}, PaletteName::Normal, false, false},
      {"nothing stored, dark", [](PreferenceStore&) {}, PaletteName::Dark, false, false},
      {"nothing stored, colour-blind", [](PreferenceStore&) {}, PaletteName::ColorBlind, false, true},
      {"nothing stored, high contrast", [](PreferenceStore&) {}, PaletteName::HighContrast, false, true},
      {"marks set on in normal", [](PreferenceStore& p) { p.SetInt(names::pref::ScoreMarks, 1); }, PaletteName::Normal,
       false, true},
      {"marks set off in high contrast", [](PreferenceStore& p) { p.SetInt(names::pref::ScoreMarks, 0); },
       PaletteName::HighContrast, false, false},
      {"reduced motion", [](PreferenceStore& p) { p.SetInt(names::pref::ReducedMotion, 1); }, PaletteName::Normal, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryPreferenceStore prefs;
    c.stored(prefs);
    const Appearance a = StoredAppearance(prefs, c.palette);
    EXPECT_EQ(a.palette, c.palette);
    EXPECT_EQ(a.reducedMotion, c.reducedMotion);
    EXPECT_EQ(a.scoreMarks, c.marks);
  }
  MemoryPreferenceStore prefs;
  EXPECT_FALSE(StoredPalette(prefs));
  prefs.SetString(names::pref::Palette, "sepia");
  EXPECT_FALSE(StoredPalette(prefs)) << "a palette this game does not have is no choice";
  prefs.SetString(names::pref::Palette, "high-contrast");
  EXPECT_EQ(StoredPalette(prefs), PaletteName::HighContrast);
}

}  // namespace
}  // namespace wr::platform
