#include "scenes/AbilityPanelBuilder.h"

#include <array>
#include <string>
#include <utility>

#include "board/UI_Panel_ability.h"
#include "names/Names.h"

namespace wr::scenes {

using ui::GameObject;
namespace colors = ui::colors;

namespace {

// The `index`th label and its number, `y` from the middle of the box.
GameObject& Figure(GameObject& box, int index, const char* name, const char* label, float y) {
  GameObject& caption = ui::RtlText(box, "RtlText_Label" + std::to_string(index), label, 30);
  ui::Place(caption, {0.5f, 0.5f}, {70, y}, {200, 50});
  GameObject& number = ui::RtlText(box, name, "", 32);
  number.text->bold = true;
  ui::Place(number, {0.5f, 0.5f}, {-70, y}, {120, 50});
  return number;
}

}  // namespace

GameObject& BuildAbilityPanel(GameObject& parent, AbilityPanelLayout layout, GameObject** boxOut) {
  const char* title = layout.confirm ? (layout.free ? "راهنمای رایگان" : "استفاده از راهنما") : "سکه کافی نیست";
  GameObject* box = nullptr;
  GameObject& panel =
      ui::Dialog(parent, layout.confirm ? names::object::UI_Panel_ability : names::object::UI_Panel_abilityNoCoin,
                 title, "", true, &box);
  auto& ability = panel.AddComponent<board::UI_Panel_ability>();
  // What each hint does: the tutorial's own, counted, and a match's, whose letters the
  // server chooses (those the player has not found yet first).
  const std::array<std::pair<const char*, const char*>, 3> contents =
      layout.free
          ? std::array<std::pair<const char*, const char*>, 3>{{
                {"WrongWords",
                 "سه حرف را که در کلمه نیستند روی صفحه‌کلید نشان می‌دهد"},
                {"IncludedWords",
                 "تا دو حرف از کلمه را روی صفحه‌کلید نشان می‌دهد"},
                {"CorrectWords",
                 "یک حرف کلمه را در جای درستش، در ردیف‌های باقی‌مانده "
                 "می‌نویسد"},
            }}
          : std::array<std::pair<const char*, const char*>, 3>{{
                {"WrongWords",
                 "چند حرف را که در کلمه نیستند روی صفحه‌کلید نشان "
                 "می‌دهد؛ "
                 "اول آن‌هایی که هنوز امتحانشان نکرده‌ای"},
                {"IncludedWords",
                 "حرف‌هایی از کلمه را روی صفحه‌کلید نشان می‌دهد؛ "
                 "اول آن‌هایی که هنوز پیدایشان نکرده‌ای"},
                {"CorrectWords",
                 "یک حرف کلمه را در جای درستش، در ردیف‌های باقی‌مانده "
                 "می‌نویسد"},
            }};
  std::array<GameObject*, 3> made{};
  for (std::size_t i = 0; i < contents.size(); ++i) {
    GameObject& text = ui::RtlText(*box, contents[i].first, contents[i].second, 30);
    ui::Place(text, {0.5f, 0.5f}, {0, 110}, {560, 110});
    text.SetActive(false);
    made[i] = &text;
  }
  ability.WrongWords = made[0];
  ability.IncludedWords = made[1];
  ability.CorrectWords = made[2];
  if (layout.free) {
    // No gold in the tutorial: the price is nothing, and a match's is told.
    GameObject& price = Figure(*box, 0, "RtlTextPriceNumber_Need", "قیمت:", -10);
    price.text->text = "رایگان";
    ability.RtlTextPriceNumber_Need = &price;
    GameObject& note = ui::RtlText(
        *box, "RtlText_Note",
        layout.confirm
            ? "در مسابقه راهنما سکه می‌خواهد؛ اینجا رایگان است."
            : "در مسابقه اگر سکه‌ات از قیمت راهنما کمتر باشد، "
              "این پنجره باز می‌شود. با بردن مسابقه‌ها سکه جمع کن.",
        26, colors::TextMuted);
    ui::Place(note, {0.5f, 0.5f}, {0, -85}, {560, 90});
  } else {
    ability.RtlTextPriceNumber_Need = &Figure(*box, 0, "RtlTextPriceNumber_Need", "قیمت:", -10);
    ability.RtlTextPriceNumber_Have = &Figure(*box, 1, "RtlTextPriceNumber_Have", "سکهٔ تو:", -70);
  }
  if (layout.confirm) {
    ui::DialogButton(
        *box, "Button_Ok", "بله", [&ability] { ability.OKBtn(); }, 0, 2);
    ui::DialogButton(
        *box, "Button_Cancel", "انصراف", [&ability] { ability.Close(); }, 1, 2, colors::Neutral);
  } else {
    ui::DialogButton(
        *box, "Button_Back", "باشه", [&ability] { ability.Close(); }, 0, 1);
  }
  if (boxOut) *boxOut = box;
  return panel;
}

}  // namespace wr::scenes
