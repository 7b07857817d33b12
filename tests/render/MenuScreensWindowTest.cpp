// The real game in a window on Xvfb against the development server with short matches:
// every menu screen is reached through the automation driver and photographed, and each
// differs from the menu behind it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RenderScene.h"
#include "app/ChildProcess.h"
#include "app/EmbeddedServer.h"
#include "support/TempDir.h"

namespace wr::render::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The trailing slash lets the helpers below append a panel's path directly: "UI_PanelNews" becomes
// "Canvas_MainMenu/SafeArea/UI_PanelNews".
const char kMenu[] = "Canvas_MainMenu/SafeArea/";

// The script that visits every screen; `shot(name)` is a screenshot after the panel
// has eased in.
std::string Script(const fs::path& shots, const std::string& palette, std::vector<std::string>& names) {
  std::ostringstream s;
  auto shot = [&](const std::string& name) {
    names.push_back(palette + "-" + name);
    s << "sleep 0.6\nscreenshot " << (shots / (palette + "-" + name + ".png")).string() << "\n";
  };
  // A player taps a button once it shows, uncovered.
  auto tap = [&](const std::string& path) {
    s << "wait-tappable " << kMenu << path << " 10\ntap " << kMenu << path << "\n";
  };
  auto active = [&](const std::string& path) { s << "wait-active " << kMenu << path << " 10\n"; };
  auto inactive = [&](const std::string& path) { s << "wait-inactive " << kMenu << path << " 10\n"; };
  auto menu = [&] { s << "wait-scene MainMenu 20\nwait-inactive Canvas_MainMenu/UI_SceneChange 10\n"; };
  auto playOut = [&](const char* scene, const char* result) {
    const std::string panel = std::string("Canvas_") + scene + "/SafeArea/" + result;
    s << "wait-scene " << scene << " 20\nwait-tappable " << panel << "/Box/Button_MainMenu 15\ntap " << panel
      << "/Box/Button_MainMenu\n";
    menu();
  };
  s << "set-pref TotPas int 1\n";
  menu();
  active("UI_PanelNews");
  shot("news");
  tap("UI_PanelNews/Box/Okbtn");
  inactive("UI_PanelNews");
  s << "scroll " << kMenu << "MainPanel/Leagues 0.5 1\n";
  shot("league-selector");
  s << "scroll " << kMenu << "MainPanel/Leagues 0 1\nsleep 0.3\n";
  tap("MainPanel/Leagues/Content/Button_League0");
  playOut("Multiplayer", "UI_ResultDraw");
  s << "set-pref LastSeenRatePanel int -10\n";  // the rating prompt is due at the next menu
  tap("MainPanel/Button_Singleplayer");
  playOut("Singleplayer", "UI_ResultLose");
  active("UI_PanelRating");
  shot("rating");
  tap("UI_PanelRating/Box/Button_Back");
  inactive("UI_PanelRating");
  tap("MainPanel/MenuBar/Button_History");
  active("UI_Results");
  shot("history");
  tap("UI_Results/ResultList/Content/Row1");
  active("UI_OtherPlayerStats");
  shot("rival-profile");
  s << "back\nsleep 0.5\nback\nsleep 0.5\n";
  tap("MainPanel/MenuBar/Button_Leaderboard");
  active("UI_Leaderboards");
  shot("leaderboard-weekly");
  tap("UI_Leaderboards/Tab0_Plain");
  active("UI_Leaderboards/Player_AllTime");
  shot("leaderboard-all-time");
  s << "back\nsleep 0.5\n";
  tap("MainPanel/MenuBar/Button_Stats");
  active("UI_PlayerStats");
  shot("player-stats");
  tap("UI_PlayerStats/Button_Avatar");
  active("UI_Shop");
  shot("shop-avatars");
  s << "scroll " << kMenu << "UI_Shop/Panel_Avatars/AvatarList 0 0\n";  // the last avatar, at the bottom
  tap("UI_Shop/Panel_Avatars/AvatarList/list/Item23");
  active("UI_PanelNoCoin");
  shot("not-enough-gold");
  s << "back\nsleep 0.5\n";
  s << "scroll " << kMenu << "UI_Shop/Panel_Avatars/AvatarList 0 1\n";
  tap("UI_Shop/Panel_Avatars/AvatarList/list/Item3");
  active("UI_PanelBuyAvatar");
  shot("buy-avatar");
  tap("UI_PanelBuyAvatar/Box/Button_Buy");
  inactive("UI_PanelBuyAvatar");
  s << "sleep 2.5\n";
  shot("shop-avatar-bought");
  tap("UI_Shop/Tab0_Plain");
  shot("shop-gold");
  s << "back\nsleep 0.5\nback\nsleep 0.5\n";
  s << "deeplink wordrace://auth?a-code-from-elsewhere\n";
  active("UI_PanelAccountLink");
  shot("account-link");
  tap("UI_PanelAccountLink/Box/Button_NoThanks");
  // A link whose code the server refuses ("code=..." is not a code), taken all the same.
  s << "sleep 0.5\ndeeplink wordrace://login?code=refused\n";
  active("UI_PanelAccountLink");
  tap("UI_PanelAccountLink/Box/Button_Ok");
  active("UI_PanelLinkRefused");
  shot("link-refused");
  tap("UI_PanelLinkRefused/Box/Button_Ok");
  s << "quit\n";
  return s.str();
}

TEST(MenuScreensWindow, EveryMenuScreenIsReachedAndDrawn) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  if (!fs::exists(WR_CLIENT_BIN) || !fs::exists(WR_SERVER_BIN)) GTEST_SKIP() << "wordrace or its server not built";
  wr::testing::TempDir dir("wr-menu-window");
  const fs::path shots = dir.path();
  app::EmbeddedServer server;
  app::EmbeddedServer::Options options;
  options.binary = WR_SERVER_BIN;
  options.dataDir = dir.path() / "server";
  options.extraArgs = {"--bot-wait", "1", "--match-seconds", "3"};
  ASSERT_TRUE(server.Start(options)) << server.error();
  const fs::path runtime = dir.path() / "run";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const std::string palette = "normal";
  std::vector<std::string> names;
  std::ofstream(dir.path() / "script.txt") << Script(shots, palette, names);
  std::ofstream(dir.path() / "config.json") << "{}";

  wr::testing::ChildProcess game;
  ASSERT_TRUE(
      game.Start({WR_CLIENT_BIN, "--config", (dir.path() / "config.json").string(), "--data",
                  (dir.path() / "data").string(), "--server", server.baseAddress(), "--host", server.host(), "--ca",
                  server.caFile(), "--palette", palette, "--script", (dir.path() / "script.txt").string()},
                 (dir.path() / "stderr.txt").string()));
  EXPECT_EQ(game.Wait(120s), 0) << game.output();
  EXPECT_EQ(game.output().find("\nerror "), std::string::npos) << game.output();

  const Image menu((shots / (palette + "-league-selector.png")).string());
  ASSERT_TRUE(menu.ok()) << game.output();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Image img((shots / (name + ".png")).string());
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img.width(), 720);
    EXPECT_EQ(img.height(), 1280);
    if (name == palette + "-league-selector") continue;
    int differing = 0;  // each screen is more than the menu behind it
    for (int y = 160; y < 1280; y += 8)
      for (int x = 0; x < 720; x += 8)
        if (img.At(x, y) != menu.At(x, y)) ++differing;
    EXPECT_GT(differing, 500);
  }
}

}  // namespace
}  // namespace wr::render::testing
