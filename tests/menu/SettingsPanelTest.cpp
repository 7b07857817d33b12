// The settings panel's choices: each applies to the engine's appearance at once and is
// stored; the score marks follow the palette until the player sets them; the sound row
// and the menu's sound button are one switch.

#include <gtest/gtest.h>

#include <functional>

#include "menu/MenuScene.h"
#include "menu/SettingsPanel.h"
#include "names/PrefKeys.h"
#include "platform/Appearance.h"

namespace wr::menu::testing {
namespace {

using platform::PaletteName;

class SettingsPanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterMenuScene(h.engine(), o);
    h.LoadScene(names::scene::MainMenu);
    h.Frame(kDt);
    platform::GameObject& panel = o.canvas->AddChild(names::object::UI_PanelSettings);
    auto choice = [&](const std::string& name) {
      platform::GameObject& c = panel.AddChild(name);
      c.image.emplace();
      c.AddChild("RtlText_Label").text.emplace();
      return &c;
    };
    settings = &panel.AddComponent<SettingsPanel>();
    for (std::size_t i = 0; i < settings->PaletteChoices.size(); ++i)
      settings->PaletteChoices[i] = choice("Palette" + std::to_string(i));
    settings->SoundChoices = {choice("SoundOn"), choice("SoundOff")};
    settings->MarksChoices = {choice("MarksOn"), choice("MarksOff")};
    settings->SampleMarks.push_back(&panel.AddChild("Mark"));
    settings->menu = o.menu;
    h.Frame(kDt);
  }
  bool Chosen(const platform::GameObject* c) const { return c->image->color == platform::Color::Primary; }

  wr::testing::EngineHarness h;
  MenuObjects o;
  SettingsPanel* settings = nullptr;
};

TEST_F(SettingsPanelTest, TheMarksFollowThePaletteUntilThePlayerSetsThem) {
  struct Step {
    const char* label;
    std::function<void(SettingsPanel&)> act;
    bool marks;
  };
  const Step steps[] = {
      {"colour-blind palette: marks on", [](SettingsPanel& s) { s.ChoosePalette(PaletteName::ColorBlind); }, true},
      {"normal palette: marks off", [](SettingsPanel& s) { s.ChoosePalette(PaletteName::Normal); }, false},
      {"high contrast: marks on", [](SettingsPanel& s) { s.ChoosePalette(PaletteName::HighContrast); }, true},
      {"the player turns them off", [](SettingsPanel& s) { s.SetScoreMarks(false); }, false},
      {"and they stay off in any palette", [](SettingsPanel& s) { s.ChoosePalette(PaletteName::ColorBlind); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    step.act(*settings);
    EXPECT_EQ(h.engine().appearance().scoreMarks, step.marks);
    EXPECT_EQ(Chosen(settings->MarksChoices[0]), step.marks);
    EXPECT_EQ(settings->SampleMarks[0]->activeSelf(), step.marks) << "the sample shows it at once";
  }
  EXPECT_EQ(h.engine().appearance().palette, PaletteName::ColorBlind);
  EXPECT_EQ(h.prefs().GetString(names::pref::Palette), "colorblind");
  EXPECT_EQ(h.prefs().GetInt(names::pref::ScoreMarks), 0);
  EXPECT_TRUE(Chosen(settings->PaletteChoices[1]));
  EXPECT_FALSE(Chosen(settings->PaletteChoices[0]));
  // What the next start reads back.
  const platform::Appearance next = platform::StoredAppearance(h.prefs(), PaletteName::ColorBlind);
  EXPECT_FALSE(next.scoreMarks);
}

TEST_F(SettingsPanelTest, TheSoundRowIsTheMenusSoundSwitch) {
  settings->SetSound(false);
  EXPECT_TRUE(h.audio().Paused());
  EXPECT_EQ(h.prefs().GetInt(names::pref::Mute), 1);
  EXPECT_TRUE(o["Button_Unmute"]->activeSelf()) << "the menu's button shows it";
  EXPECT_TRUE(Chosen(settings->SoundChoices[1]));
  o.menu->unmute();  // the menu's own button, then the panel is shown again
  settings->gameObject().SetActive(false);
  settings->gameObject().SetActive(true);
  h.Frame(kDt);
  EXPECT_TRUE(Chosen(settings->SoundChoices[0]));
  EXPECT_FALSE(Chosen(settings->SoundChoices[1]));
}

}  // namespace
}  // namespace wr::menu::testing
