#pragma once
// The settings panel of the main menu: the palette, the sound, reduced motion and the
// score marks, each a row of choices with the chosen one filled. A choice applies at once
// (the palette and the motion to this very panel) and is kept in the preference store
// for the next start; the config file and flags still choose the palette at start. The
// sound row goes through the menu's own sound switch, so the two always agree.
//
// The scene sets the choice buttons (each with its label "RtlText_Label"), the note
// shown while the palette is fixed at start, the marks of the sample cells and the menu.

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Palette.h"

namespace wr::menu {

class MainMenuHandler;

class SettingsPanel final : public platform::Component {
public:
  std::array<platform::GameObject*, platform::kPaletteNames.size()> PaletteChoices{};  // by kPaletteNames
  // Each switch's two choices: on, then off.
  std::array<platform::GameObject*, 2> SoundChoices{};
  std::array<platform::GameObject*, 2> MotionChoices{};
  std::array<platform::GameObject*, 2> MarksChoices{};
  platform::GameObject* RtlText_PaletteFixed = nullptr;
  std::vector<platform::GameObject*> SampleMarks;
  MainMenuHandler* menu = nullptr;

  void ChoosePalette(platform::PaletteName name);
  void SetSound(bool on);
  void SetReducedMotion(bool on);
  void SetScoreMarks(bool on);
  // Shows what is chosen now.
  void Refresh();

protected:
  void OnShow() override { Refresh(); }
};

}  // namespace wr::menu
