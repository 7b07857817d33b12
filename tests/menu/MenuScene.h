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
#include "names/Names.h"
#include "platform/Engine.h"
#include "support/EngineHarness.h"

namespace wr::menu::testing {

// One transition of kAnim is exactly 16 of these steps and one second is 64, so tests can stop a
// single frame before or after an event.
inline constexpr double kDt = 1.0 / 64;
inline constexpr float kAnim = 0.25f;

struct MenuObjects {
  platform::GameObject* canvas = nullptr;
  MainMenuHandler* menu = nullptr;
  std::map<std::string, platform::GameObject*> byName;
  // An unknown name throws from at() and fails the test there, instead of yielding a null pointer
  // or adding an entry.
  platform::GameObject* operator[](const std::string& name) const { return byName.at(name); }
};

// Adds the "MainMenu" scene to the engine; `out` is filled each time it is built.
inline void RegisterMenuScene(platform::Engine& engine, MenuObjects& out) {
  engine.RegisterScene(names::scene::MainMenu,
                       [&out](platform::Engine&, std::vector<std::unique_ptr<platform::GameObject>>& roots) {
                         auto canvas = std::make_unique<platform::GameObject>(names::object::Canvas_MainMenu);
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
                         m.UI_Header = add(names::object::UI_Header, true, true);
                         m.UI_Shop = add(names::object::UI_Shop, false, true);
                         m.UI_Matchmaking = add(names::object::UI_Matchmaking, false, false);
                         m.UI_SceneChange = add(names::object::UI_SceneChange, true, false);
                         m.ExitAnim = add("ExitAnim", false, false);
                         m.EnterAnim = add("EnterAnim", true, false);
                         m.UI_Loading = add(names::object::UI_Loading, false, false);
                         m.UI_MatchNotification = add(names::object::UI_MatchNotification, false, false);
                         m.NotifWin = add("NotifWin", false, false);
                         m.NotifLoss = add("NotifLoss", false, false);
                         m.NotifDraw = add("NotifDraw", false, false);
                         m.UI_PlayerStats = add(names::object::UI_PlayerStats, false, true);
                         m.UI_Leaderboards = add(names::object::UI_Leaderboards, false, true);
                         m.UI_Results = add(names::object::UI_Results, false, true);
                         m.UI_PanelBuyAvatar = add(names::object::UI_PanelBuyAvatar, false, true);
                         m.UI_OtherPlayerStats = add(names::object::UI_OtherPlayerStats, false, true);
                         m.UI_PanelNoCoin = add(names::object::UI_PanelNoCoin, false, true);
                         m.UI_Panel_GeneralError = add(names::object::UI_Panel_GeneralError, false, false);
                         m.UI_Panel_NoConnection = add(names::object::UI_Panel_NoConnection, false, true);
                         m.UI_PanelExit = add(names::object::UI_PanelExit, false, true);
                         m.ImageNotification = add("ImageNotification", false, false);
                         m.UI_PanelNews = add(names::object::UI_PanelNews, false, true);
                         m.UI_PanelRating = add(names::object::UI_PanelRating, false, true);
                         m.RtlText_Tries = add("RtlText_Tries", false, false);
                         m.RtlText_TriesSpent = add("RtlText_TriesSpent", false, false);
                         m.RtlText_TriesSpent->text.emplace();
                         m.UI_PanelVideoforTry = add(names::object::UI_PanelVideoforTry, false, true);
                         m.UI_Panel_TimeError = add(names::object::UI_Panel_TimeError, false, true);
                         m.RtlText_NoVideo = add("RtlText_NoVideo", false, false);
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
