#pragma once
// A minimal "MainMenu" scene for the menu tests: the canvas with MainMenuHandler and one
// object per panel it names, each panel with an animator except UI_Panel_GeneralError
// (a panel without one). The frame step and AnimTime are binary fractions so that timed
// steps land exactly.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menu/MainMenuHandler.h"
#include "platform/Engine.h"
#include "support/EngineHarness.h"

namespace wr::menu::testing {

inline constexpr double kDt = 1.0 / 64;
inline constexpr float kAnim = 0.25f;

struct MenuObjects {
  platform::GameObject* canvas = nullptr;
  MainMenuHandler* menu = nullptr;
  std::map<std::string, platform::GameObject*> byName;
  platform::GameObject* operator[](const std::string& name) const { return byName.at(name); }
};

// Adds the "MainMenu" scene to the engine; `out` is filled each time it is built.
inline void RegisterMenuScene(platform::Engine& engine, MenuObjects& out) {
  engine.RegisterScene("MainMenu",
                       [&out](platform::Engine&, std::vector<std::unique_ptr<platform::GameObject>>& roots) {
                         auto canvas = std::make_unique<platform::GameObject>("Canvas_MainMenu");
                         out = {};
                         out.canvas = canvas.get();
                         auto add = [&](const std::string& name, bool active, bool animator) {
                           platform::GameObject& o = canvas->AddChild(name);
                           o.SetActive(active);
                           if (animator) o.animator.emplace();
                           out.byName[name] = &o;
                           return &o;
                         };
                         MainMenuHandler& m = canvas->AddComponent<MainMenuHandler>();
                         m.AnimTime = kAnim;
                         m.MainPanel = add("MainPanel", true, true);
                         m.UI_Header = add("UI_Header", true, true);
                         m.UI_Shop = add("UI_Shop", false, true);
                         m.UI_Matchmaking = add("UI_Matchmaking", false, false);
                         m.UI_SceneChange = add("UI_SceneChange", true, false);
                         m.ExitAnim = add("ExitAnim", false, false);
                         m.EnterAnim = add("EnterAnim", true, false);
                         m.UI_Loading = add("UI_Loading", false, false);
                         m.UI_MatchNotification = add("UI_MatchNotification", false, false);
                         m.NotifWin = add("NotifWin", false, false);
                         m.NotifLoss = add("NotifLoss", false, false);
                         m.NotifDraw = add("NotifDraw", false, false);
                         m.UI_PlayerStats = add("UI_PlayerStats", false, true);
                         m.UI_Leaderboards = add("UI_Leaderboards", false, true);
                         m.UI_Results = add("UI_Results", false, true);
                         m.UI_PanelBuyAvatar = add("UI_PanelBuyAvatar", false, true);
                         m.UI_OtherPlayerStats = add("UI_OtherPlayerStats", false, true);
                         m.UI_PanelNoCoin = add("UI_PanelNoCoin", false, true);
                         m.UI_Panel_GeneralError = add("UI_Panel_GeneralError", false, false);
                         m.UI_Panel_NoConnection = add("UI_Panel_NoConnection", false, true);
                         m.UI_PanelExit = add("UI_PanelExit", false, true);
                         m.ImageNotification = add("ImageNotification", false, false);
                         m.UI_PanelNews = add("UI_PanelNews", false, true);
                         m.UI_PanelRating = add("UI_PanelRating", false, true);
                         m.RtlText_Tries = add("RtlText_Tries", false, false);
                         m.UI_PanelVideoforTry = add("UI_PanelVideoforTry", false, true);
                         m.UI_Panel_TimeError = add("UI_Panel_TimeError", false, true);
                         m.TryNumber = add("TryNumber", true, false);
                         m.TryNumber->text.emplace();
                         m.Button_Mute = add("Button_Mute", true, false);
                         m.Button_Unmute = add("Button_Unmute", false, false);
                         for (int i = 0; i < 4; ++i)
                           m.MatchMakingPanels.push_back(add("Waiting" + std::to_string(i), false, false));
                         out.menu = &m;
                         roots.push_back(std::move(canvas));
                       });
}

inline bool Open(const platform::GameObject* panel) { return panel->animator->GetBool("Open"); }
inline bool Exit(const platform::GameObject* panel) { return panel->animator->GetBool("Exit"); }

}  // namespace wr::menu::testing
