/*
 * Builds shared pieces of the menu screens from the ui kit and returns each as a reference, so the
 * caller can store it or add more to it. The back buttons capture the handler by reference, so it
 * has to outlive the panels.
 */
#include "scenes/MainMenuParts.h"

#include "menu/MainMenuHandler.h"

namespace wr::scenes {

namespace colors = ui::colors;

ui::GameObject& MenuScreen(ui::GameObject& parent, std::string name, std::string title, bool animated,
                           menu::MainMenuHandler& menu, bool belowHeader) {
  ui::GameObject& panel = ui::Panel(parent, std::move(name), animated);
  if (belowHeader) {
    // Taking 150 off the height and moving the centre down by 75 lowers the top edge by 150 and
    // keeps the bottom edge where it was.
    panel.rect.sizeDelta = {0, -kHeaderHeight};
    panel.rect.anchoredPosition = {0, -kHeaderHeight / 2};
  }
  ui::TitleBar(panel, std::move(title), [&menu] { menu.BackBtn(); });
  return panel;
}

ui::GameObject& MenuNotice(ui::GameObject& parent, std::string name, std::string title, std::string message,
                           bool animated, menu::MainMenuHandler& menu, std::string button) {
  ui::GameObject* box = nullptr;
  ui::GameObject& panel = ui::Dialog(parent, std::move(name), std::move(title), std::move(message), animated, &box);
  ui::DialogButton(
      *box, "Button_Back", std::move(button), [&menu] { menu.BackBtn(); }, 0, 1);
  return panel;
}

ui::GameObject& CoinAmount(ui::GameObject& parent, std::string name, float fontSize, ui::Vec2 anchor, ui::Vec2 offset,
                           float width) {
  ui::GameObject& amount = ui::Text(parent, std::move(name), "", fontSize);
  amount.text->align = platform::TextAlign::Right;
  ui::Place(amount, anchor, offset, {width, fontSize * 1.5f});
  // The coin sits just right of the number.
  ui::GameObject& coin = ui::Image(amount, "Coin", "coin", colors::GoldColor);
  // As a child of the text, the coin moves and hides with it; at font size 30 it is 30 square and
  // shifted 36 to the right.
  ui::Place(coin, {1, 0.5f}, {fontSize * 1.2f, 0}, {fontSize, fontSize});
  return amount;
}

}  // namespace wr::scenes
