#include "menu/SettingsPanel.h"

#include "menu/MainMenuHandler.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace wr::menu {

using platform::GameObject;

namespace {

// The chosen choice is filled and its label bold; the others stay on the card colour.
void MarkChosen(GameObject* choice, bool chosen) {
  if (!choice || !choice->image) return;
  const platform::Color surface = chosen ? platform::Color::Primary : platform::Color::Card;
  choice->image->color = surface;
  if (GameObject* label = choice->Child("RtlText_Label"); label && label->text) {
    label->text->color = platform::TextOn(surface);
    label->text->bold = chosen;
  }
}

void MarkSwitch(const std::array<GameObject*, 2>& choices, bool on) {
  MarkChosen(choices[0], on);
  MarkChosen(choices[1], !on);
}

}  // namespace

void SettingsPanel::ChoosePalette(platform::PaletteName name) {
  platform::Appearance& a = engine().appearance();
  a.palette = name;
  engine().preferences().SetString(names::pref::Palette, platform::NameOf(name));
  // Marks the player has not set follow the palette.
  if (!engine().preferences().HasKey(names::pref::ScoreMarks)) a.scoreMarks = platform::MarksByDefault(name);
  Refresh();
}

void SettingsPanel::SetSound(bool on) {
  if (menu && on)
    menu->unmute();
  else if (menu)
    menu->mute();
  Refresh();
}

void SettingsPanel::SetReducedMotion(bool on) {
  engine().appearance().reducedMotion = on;
  engine().preferences().SetInt(names::pref::ReducedMotion, on ? 1 : 0);
  Refresh();
}

void SettingsPanel::SetScoreMarks(bool on) {
  engine().appearance().scoreMarks = on;
  engine().preferences().SetInt(names::pref::ScoreMarks, on ? 1 : 0);
  Refresh();
}

void SettingsPanel::Refresh() {
  const platform::Appearance& a = engine().appearance();
  for (std::size_t i = 0; i < PaletteChoices.size(); ++i)
    MarkChosen(PaletteChoices[i], platform::kPaletteNames[i] == a.palette);
  MarkSwitch(SoundChoices, engine().preferences().GetInt(names::pref::Mute) == 0);
  MarkSwitch(MotionChoices, a.reducedMotion);
  MarkSwitch(MarksChoices, a.scoreMarks);
  if (RtlText_PaletteFixed) RtlText_PaletteFixed->SetActive(a.paletteFixed);
  for (GameObject* mark : SampleMarks) mark->SetActive(a.scoreMarks);
}

}  // namespace wr::menu
