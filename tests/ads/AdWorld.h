#pragma once
// The main menu (the menu tests' scene) with a game manager carrying the profile, the
// real ad coordinator and adapters and a counting push wrapper, and the ad networks'
// object: the desktop networks made by the game's own builder, or a test's own. On the
// virtual clock, with the menu's binary-fraction frame step.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdAdmin.h"
#include "ads/AdSettings.h"
#include "ads/PushAttributes.h"
#include "menu/MenuScene.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/userInfo.h"
#include "platform/InvariantDate.h"
#include "platform/Log.h"
#include "scenes/AdNetworksBuilder.h"
#include "scenes/Templates.h"
#include "support/EngineHarness.h"

namespace wr::ads::testing {

using menu::testing::kAnim;
using menu::testing::kDt;

class CountingPush final : public platform::Component, public PushAttributes {
public:
  void AdsEvent(const std::string& name) override { events.push_back(name); }
  std::vector<std::string> events;
};

class AdWorld {
public:
  // `networks` fills the "AdNetworks" object; empty: the desktop networks of `settings`.
  explicit AdWorld(const AdSettings& settings, std::function<void(platform::GameObject&)> networks = {}) {
    platform::Engine& e = h.engine();
    menu::testing::RegisterMenuScene(e, menu);
    e.RegisterTemplate(names::object::socket, [](platform::GameObject&) {});
    if (networks)
      e.DontDestroyOnLoad(e.Instantiate(networks, names::object::AdNetworks));
    else
      e.AddRoot(scenes::BuildAdNetworks(e, settings));
    platform::GameObject& gm = e.Instantiate(
        [&](platform::GameObject& g) {
          profile = &g.AddComponent<net::userInfo>();
          profile->SingleTryNumber = 5;
          scenes::AddAdAdapters(g, settings);
          push = &g.AddComponent<CountingPush>();
        },
        names::object::Gamemanager);
    e.DontDestroyOnLoad(gm);
    admin = gm.GetComponent<AdAdmin>();
    // No tries left, on a trusted clock: the menu offers the video.
    h.prefs().SetInt(names::pref::SinglePlayTry, 0);
    h.prefs().SetString(names::pref::LastEnterSinglePlayTime, platform::FormatInvariant(e.Now()));
    h.prefs().SetString(names::pref::ServerTime, platform::FormatInvariant(e.Now()));
    h.LoadScene(names::scene::MainMenu);
  }

  // Runs frames of the menu's step for `seconds` of the virtual clock.
  void Run(double seconds) { h.RunFor(seconds, kDt); }
  // Opens the video offer, as a single-player start without tries does.
  void OpenVideoOffer() {
    menu.menu->OpenUI_PanelVideoforTry();
    Run(kAnim + kDt);
  }
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (auto* p : menu.menu->OpenPanelStack) names.push_back(p->name());
    return names;
  }
  bool Active(const std::string& name) const { return menu[name]->activeSelf(); }
  platform::GameObject* AdObject(const std::string& path) const {
    return h.engine().FindPath(std::string(names::object::AdNetworks) + "/" + path);
  }

  platform::Log::Capture log;  // first: sees every line
  mutable wr::testing::EngineHarness h;
  menu::testing::MenuObjects menu;
  net::userInfo* profile = nullptr;
  AdAdmin* admin = nullptr;
  CountingPush* push = nullptr;
};

// Settings for a test: short videos, and the networks doing what the row says.
inline AdSettings Settings(const std::string& agency, AdOutcome adivery, AdOutcome tapsell) {
  AdSettings s;
  s.agency = *ParseAgency(agency);
  s.adiveryOutcome = adivery;
  s.tapsellOutcome = tapsell;
  s.videoLength = std::chrono::seconds(3);
  s.loadTime = std::chrono::milliseconds(500);
  return s;
}

// The networks whose video opened, in order (from the players' log lines).
inline std::vector<std::string> VideosOpened(const platform::Log::Capture& log) {
  std::vector<std::string> opened;
  for (const std::string& line : log.Lines())
    for (const char* network : {kAdivery, kTapsell})
      if (line == std::string(network) + " video opened") opened.push_back(network);
  return opened;
}

}  // namespace wr::ads::testing
