#pragma once
// The parts of the main menu scene, each built by its own file: the league selector, the
// leaderboards and history, the two profile screens, the shop with its buy panel, the
// prompts (news, rating, sign-in) and the settings. Shared here: the full-screen panel
// with a title bar and the one-button notice.

#include <string>

#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace wr::menu {
class MainMenuHandler;
}

namespace wr::scenes {

// The header strip's height: panels that leave the header in view start below it.
inline constexpr float kHeaderHeight = 150;

// A panel with a title bar and a back button: the whole screen, or (`belowHeader`) the
// screen under the header strip, which stays in view with the gold.
ui::GameObject& MenuScreen(ui::GameObject& parent, std::string name, std::string title, bool animated,
                           menu::MainMenuHandler& menu, bool belowHeader = false);
// A dialog with one button that goes back.
ui::GameObject& MenuNotice(ui::GameObject& parent, std::string name, std::string title, std::string message,
                           bool animated, menu::MainMenuHandler& menu, std::string button = "باشه");
// A text with a small coin picture at its right, as prices and prizes are shown.
ui::GameObject& CoinAmount(ui::GameObject& parent, std::string name, float fontSize, ui::Vec2 anchor, ui::Vec2 offset,
                           float width);

// The three league cards in a sideways scroll view, under `parent` ("Leagues").
void BuildLeagueSelector(ui::GameObject& parent, menu::MainMenuHandler& menu);
// UI_Leaderboards and UI_Results.
void BuildRecordScreens(ui::GameObject& parent, menu::MainMenuHandler& menu);
// UI_PlayerStats and UI_OtherPlayerStats.
void BuildProfileScreens(ui::GameObject& parent, menu::MainMenuHandler& menu);
// UI_Shop and UI_PanelBuyAvatar.
void BuildShop(ui::GameObject& parent, menu::MainMenuHandler& menu);
// UI_PanelHowToPlay; `marks`: its sample cells carry the score marks.
void BuildHowToPlay(ui::GameObject& parent, menu::MainMenuHandler& menu, bool marks);
// UI_PanelNews, UI_PanelRating, UI_PanelAccountLink and UI_PanelLinkRefused.
void BuildPrompts(ui::GameObject& parent, menu::MainMenuHandler& menu, const SceneContext& context);
// UI_PanelSettings.
void BuildSettings(ui::GameObject& parent, menu::MainMenuHandler& menu);

}  // namespace wr::scenes
