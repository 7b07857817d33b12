// The real game in a window on Xvfb, driven by an automation script against the
// development server that the game starts beside itself: the loading scene and the main
// menu are reached and photographed, and a second start hands its link to the first.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderScene.h"
#include "app/ChildProcess.h"
#include "support/PlatformPrinters.h"
#include "support/TempDir.h"

namespace wr::render::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Rgba;

// The colour that most pixels of a region share.
Rgba Dominant(const Image& img, RectF r) {
  std::map<std::uint32_t, int> counts;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); y += 2)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); x += 2) {
      const Rgba c = img.At(x, y);
      ++counts[(c.r << 16) | (c.g << 8) | c.b];
    }
  auto best =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  return Rgba{static_cast<std::uint8_t>(best >> 16), static_cast<std::uint8_t>(best >> 8),
              static_cast<std::uint8_t>(best), 255};
}

// A game started in a window from a folder of its own: its config, data, script and the
// runtime folder of its instance socket, with the server the game starts beside itself.
class WindowGame {
public:
  explicit WindowGame(const char* name) : dir(name) {
    fs::create_directories(runtime());
    fs::permissions(runtime(), fs::perms::owner_all);
    setenv("WORDRACE_SERVER_BIN", WR_SERVER_BIN, 1);
    setenv("XDG_RUNTIME_DIR", runtime().c_str(), 1);
    std::ofstream(path("config.json")) << "{}";
  }
  std::string path(const char* file) const { return (dir.path() / file).string(); }
  // Screenshots go to WR_SCREENS_DIR when it is set, else into the folder.
  fs::path shots() const {
    return std::getenv("WR_SCREENS_DIR") ? fs::path(std::getenv("WR_SCREENS_DIR")) : dir.path();
  }
  std::vector<std::string> Args(std::vector<std::string> extra) const {
    std::vector<std::string> a{WR_CLIENT_BIN, "--config", path("config.json"), "--data", path("data")};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }

  wr::testing::TempDir dir;

private:
  fs::path runtime() const { return dir.path() / "run"; }
};

TEST(GameWindow, LoadingAndMainMenuOnScreenAndASecondStartHandsOverItsLink) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  if (!fs::exists(WR_CLIENT_BIN) || !fs::exists(WR_SERVER_BIN)) GTEST_SKIP() << "wordrace or its server not built";
  const WindowGame w("wr-window");
  const fs::path shots = w.shots();
  std::ofstream(w.path("script.txt")) << "set-pref TotPas int 1\n"
                                         "wait-scene Loading 30\n"
                                         "sleep 0.4\n"
                                         "screenshot "
                                      << (shots / "loading.png").string()
                                      << "\n"
                                         "wait-scene MainMenu 60\n"
                                         "wait-inactive Canvas_MainMenu/UI_SceneChange 10\n"
                                         "wait-active AdNetworks/UI_AdBanner 10\n"
                                         "sleep 0.4\n"
                                         "screenshot "
                                      << (shots / "main-menu.png").string()
                                      << "\n"
                                         "sleep 5\n"
                                         "quit\n";
  wr::testing::ChildProcess game;
  ASSERT_TRUE(game.Start(w.Args({"--script", w.path("script.txt")}), w.path("stderr.txt")));
  bool menuShot = false;
  for (auto line = game.ReadLine(90s); line; line = game.ReadLine(90s)) {
    ASSERT_EQ(line->rfind("error", 0), std::string::npos) << game.output();
    if (line->find("ok screenshot") == 0 && line->find("main-menu.png") != std::string::npos) {
      menuShot = true;
      break;
    }
  }
  ASSERT_TRUE(menuShot) << game.output();

  // A second start with a link gives it to the running game and ends.
  wr::testing::ChildProcess second;
  ASSERT_TRUE(second.Start(w.Args({"--deeplink", "wordrace://login?code=from-second"}), w.path("stderr2.txt")));
  EXPECT_EQ(second.Wait(20s), 0) << second.output();
  EXPECT_NE(second.output().find("the link went to the running game"), std::string::npos) << second.output();
  EXPECT_EQ(game.Wait(60s), 0) << game.output();

  for (const char* name : {"loading.png", "main-menu.png"}) {
    SCOPED_TRACE(name);
    const Image img((shots / name).string());
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img.width(), 720);
    EXPECT_EQ(img.height(), 1280);
  }
  const Image loading((shots / "loading.png").string());
  const Rgba loadingBack = Dominant(loading, {0, 0, 720, 1280});
  EXPECT_GT(loading.CountDiffering({0, 300, 720, 900}, loadingBack), 5000) << "logo and title drawn";
  const Image menu((shots / "main-menu.png").string());
  const RectF header{0, 0, 720, 150};
  const Rgba headerBack = Dominant(menu, header);
  EXPECT_GT(menu.CountDiffering(header, headerBack), 4000) << "name, level, gold and avatar in the header";
  EXPECT_NE(headerBack, Dominant(menu, {0, 400, 720, 400})) << "the header strip stands out";
  // The desktop banner under the menu bar: its badge has the news button's colour.
  EXPECT_EQ(Dominant(menu, {600, 1212, 80, 36}), Dominant(menu, {575, 935, 110, 60})) << "the banner's badge";
}

// The desktop ad networks on screen: the banner docked under the main menu, and the video
// player over everything once a rewarded video is asked for.
TEST(GameWindow, TheVideoPlayerCoversTheGameAndTheBannerSitsUnderTheMenu) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  if (!fs::exists(WR_CLIENT_BIN) || !fs::exists(WR_SERVER_BIN)) GTEST_SKIP() << "wordrace or its server not built";
  const WindowGame w("wr-window-ads");
  const fs::path shots = w.shots();
  const std::string menu = "Canvas_MainMenu/SafeArea/";
  std::ofstream(w.path("script.txt")) << "set-pref TotPas int 1\n"
                                         "wait-scene MainMenu 60\n"
                                         "wait-active "
                                      << menu << "UI_PanelNews 10\n"
                                      << "tap " << menu << "UI_PanelNews/Box/Okbtn\n"
                                      << "wait-inactive " << menu << "UI_PanelNews 5\n"
                                      << "set-pref SinglePlayTry int 0\n"
                                      << "wait-tappable " << menu << "MainPanel/Button_Singleplayer 5\n"
                                      << "tap " << menu << "MainPanel/Button_Singleplayer\n"
                                      << "wait-active " << menu << "UI_PanelVideoforTry 5\n"
                                      << "sleep 0.4\n"
                                      << "tap " << menu << "UI_PanelVideoforTry/Box/Button_Video\n"
                                      << "wait-active AdNetworks/UI_AdVideo 10\n"
                                      << "sleep 1.2\n"
                                      << "screenshot " << (shots / "ad-video.png").string() << "\n"
                                      << "quit\n";
  wr::testing::ChildProcess game;
  ASSERT_TRUE(game.Start(w.Args({"--script", w.path("script.txt")}), w.path("stderr.txt")));
  EXPECT_EQ(game.Wait(90s), 0) << game.output();
  ASSERT_NE(game.output().find("ok screenshot"), std::string::npos) << game.output();

  const Image video((shots / "ad-video.png").string());
  ASSERT_TRUE(video.ok());
  const Rgba veil = Dominant(video, {0, 150, 720, 1030});
  // The league card and the header lie under this band: none of them shows through.
  EXPECT_EQ(video.CountDiffering({0, 120, 720, 180}, veil, 2), 0) << "the player hides the game behind it";
  EXPECT_GT(video.CountDiffering({40, 310, 640, 360}, veil), 20000) << "the video's screen";
  EXPECT_GT(video.CountDiffering({546, 24, 150, 80}, veil), 3000) << "the close button";
  EXPECT_GT(video.CountDiffering({300, 770, 120, 120}, veil), 3000) << "the countdown";
}

}  // namespace
}  // namespace wr::render::testing
