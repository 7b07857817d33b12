// The settings panel of the main menu: a row of choices for the palette, a switch each
// for the sound, reduced motion and the score marks, and three sample cells that show
// the scores as the board will, in the palette and with the marks chosen.

#include <string>

#include "menu/MainMenuHandler.h"
#include "menu/SettingsPanel.h"
#include "names/Names.h"
#include "scenes/MainMenuParts.h"
#include "scenes/ScoreMarkBuilder.h"

namespace wr::scenes {

namespace colors = ui::colors;
using ui::GameObject;

namespace {

constexpr float kMargin = 30, kChoiceHeight = 84;

GameObject& Choice(GameObject& panel, const std::string& name, const char* label, std::function<void()> tap, float x,
                   float y, float width) {
  GameObject& b = ui::Button(panel, name, label, std::move(tap), colors::Card, 26);
  b.image->cornerRadius = 20;
  ui::Place(b, {0, 1}, {x, y}, {width, kChoiceHeight});
  return b;
}

// A setting's name on the right, its two choices on the left ("on" to the right of
// "off", as they read), and a line under it that says what it does.
std::array<GameObject*, 2> Switch(GameObject& panel, const std::string& name, const char* title, const char* about,
                                  float y, std::function<void(bool)> set) {
  GameObject& label = ui::RtlText(panel, "RtlText_" + name, title, 32);
  label.text->align = platform::TextAlign::Right;
  ui::Place(label, {1, 1}, {-kMargin, y}, {330, kChoiceHeight});
  std::array<GameObject*, 2> choices{};
  choices[0] = &Choice(
      panel, "Button_" + name + "On", "روشن", [set] { set(true); }, kMargin + 170, y, 150);
  choices[1] = &Choice(
      panel, "Button_" + name + "Off", "خاموش", [set] { set(false); }, kMargin, y, 150);
  if (*about) {
    GameObject& line = ui::RtlText(panel, "RtlText_" + name + "About", about, 24, colors::TextMuted);
    line.text->align = platform::TextAlign::Right;
    ui::Place(line, {1, 1}, {-kMargin, y - kChoiceHeight - 4}, {720 - 2 * kMargin, 40});
  }
  return choices;
}

// A sample cell of the board in the look of `code`, with its letter and what it means.
void Sample(GameObject& panel, menu::SettingsPanel& settings, int code, const char* letter, const char* meaning,
            float x, float y) {
  const ui::Color look = colors::ForStatus(code);
  GameObject& cell = ui::Image(panel, "Sample" + std::to_string(code), "", look);
  cell.image->cornerRadius = 10;
  ui::Place(cell, {0.5f, 1}, {x, y}, {96, 96});
  AddScoreMark(cell, code, look, kCellMark, false);
  if (GameObject* mark = cell.Child("Mark")) settings.SampleMarks.push_back(mark);
  GameObject& text = ui::RtlText(cell, "RtlText_Letter", letter, 52, colors::TextOn(look));
  ui::Stretch(text, 4);
  GameObject& caption = ui::RtlText(panel, "RtlText_Sample" + std::to_string(code), meaning, 24, colors::TextMuted);
  ui::Place(caption, {0.5f, 1}, {x, y - 104}, {200, 40});
}

}  // namespace

void BuildSettings(GameObject& parent, menu::MainMenuHandler& menu) {
  GameObject& panel = MenuScreen(parent, names::object::UI_PanelSettings, "تنظیمات", true, menu);
  auto& settings = panel.AddComponent<menu::SettingsPanel>();
  settings.menu = &menu;
  menu.UI_PanelSettings = &panel;

  GameObject& colours = ui::RtlText(panel, "RtlText_Palette", "رنگ‌ها", 32);
  colours.text->align = platform::TextAlign::Right;
  ui::Place(colours, {1, 1}, {-kMargin, -150}, {330, 60});
  static const char* const kPaletteLabels[] = {"معمولی", "کوررنگی", "کنتراست بالا", "تیره"};
  constexpr float kGap = 10, kWidth = (720 - 2 * kMargin - 3 * kGap) / 4;
  for (std::size_t i = 0; i < platform::kPaletteNames.size(); ++i) {
    const platform::PaletteName name = platform::kPaletteNames[i];
    // The first palette on the right.
    const float x = 720 - kMargin - kWidth - static_cast<float>(i) * (kWidth + kGap);
    settings.PaletteChoices[i] = &Choice(
        panel, std::string("Button_Palette_") + platform::NameOf(name), kPaletteLabels[i],
        [&settings, name] { settings.ChoosePalette(name); }, x, -220, kWidth);
  }
  GameObject& fixed = ui::RtlText(panel, "RtlText_PaletteFixed",
                                  "در اجرای بعد، رنگ‌های فایل تنظیمات یا خط فرمان به کار "
                                  "می‌روند.",
                                  24, colors::TextMuted);
  fixed.text->align = platform::TextAlign::Right;
  ui::Place(fixed, {1, 1}, {-kMargin, -312}, {720 - 2 * kMargin, 40});
  fixed.SetActive(false);
  settings.RtlText_PaletteFixed = &fixed;

  settings.SoundChoices = Switch(panel, "Sound", "صدا", "", -380, [&settings](bool on) { settings.SetSound(on); });
  settings.MotionChoices = Switch(
      panel, "ReducedMotion", "کاهش حرکت",
      "ردیف‌ها و پنجره‌ها بی‌درنگ و بی‌حرکت نمایش داده می‌شوند.",
      -500, [&settings](bool on) { settings.SetReducedMotion(on); });
  settings.MarksChoices = Switch(panel, "ScoreMarks", "نشانه کنار رنگ‌ها",
                                 "گوشه برای حرف در جای درست، نقطه برای حرف در جای دیگر.", -660,
                                 [&settings](bool on) { settings.SetScoreMarks(on); });

  // Right to left, as a row of the board reads.
  Sample(panel, settings, 2, "ب", "جای درست", 150, -840);
  Sample(panel, settings, 1, "ا", "جای دیگر", 0, -840);
  Sample(panel, settings, 0, "ر", "در کلمه نیست", -150, -840);
}

}  // namespace wr::scenes
