#include "scenes/MatchSceneBuilder.h"

#include "menu/LoadingPanel.h"
#include "menu/MatchScenePlaceholder.h"
#include "menu/SafeArea.h"
#include "names/Names.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

using ui::GameObject;
namespace colors = ui::colors;

void BuildMatchScene(platform::Engine&, std::vector<std::unique_ptr<GameObject>>& roots, bool singleplayer) {
  GameObject& root =
      ui::Canvas(roots, singleplayer ? names::object::Canvas_Singleplayer : names::object::Canvas_Multiplayer);
  auto& scene = root.AddComponent<menu::MatchScenePlaceholder>();
  GameObject& safe = ui::Group(root, names::object::SafeArea);
  safe.AddComponent<menu::SafeArea>();

  GameObject& header =
      ui::Image(safe, singleplayer ? names::object::UI_Header_Singleplayer : names::object::UI_Header_Multiplayer,
                "header", colors::Header);
  ui::Strip(header, true, 150);
  GameObject& title =
      ui::RtlText(header, "RtlText_Title", singleplayer ? "بازی تک نفره" : "مسابقه", 44, colors::LightText);
  title.text->bold = true;
  ui::Place(title, {0.5f, 0.5f}, {0, 0}, {500, 80});
  GameObject& gold = ui::Text(header, "TextCoinNumber", "", 30, colors::LightText);
  ui::Place(gold, {0, 0.5f}, {30, 0}, {160, 56});

  GameObject& board = ui::Group(safe, names::object::GameHandler);
  board.rect.sizeDelta = {0, -300};
  GameObject& note = ui::RtlText(board, "RtlText_Soon", "صفحه بازی به زودی", 36);
  ui::Place(note, {0.5f, 0.5f}, {0, 0}, {600, 80});

  GameObject& back = ui::Button(
      safe, "Button_BackToMenu", "بازگشت به منو", [&scene] { scene.BackToMenu(); }, colors::Neutral);
  ui::Place(back, {0.5f, 0}, {0, 60}, {460, 110});

  GameObject& busy = ui::Overlay(safe, names::object::UI_Loading);
  busy.AddComponent<menu::LoadingPanel>();
  GameObject& spinner = ui::Image(busy, "Spinner", "spinner", colors::LightText);
  ui::Place(spinner, {0.5f, 0.5f}, {0, 0}, {110, 110});
}

}  // namespace wr::scenes
