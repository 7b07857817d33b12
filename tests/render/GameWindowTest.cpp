// The real game in a window on Xvfb, driven by an automation script against the
// development server that the game starts beside itself: the loading scene and the main
// menu are reached and photographed, a second start hands its link to the first, and the
// settings panel's choices apply at once and hold over a restart.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
using platform::Color;
using platform::Palette;
using platform::PaletteName;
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

// The palette and reduced motion chosen in the settings panel show in the next frames
// (panels open and close at once), are kept over a restart, and a palette given on the
// command line still wins at start.
TEST(GameWindow, SettingsApplyAtOnceAndHoldOverARestart) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  if (!fs::exists(WR_CLIENT_BIN) || !fs::exists(WR_SERVER_BIN)) GTEST_SKIP() << "wordrace or its server not built";
  const WindowGame w("wr-window-settings");
  const fs::path shots = w.shots();
  const std::string menu = "Canvas_MainMenu/SafeArea/", settings = menu + "UI_PanelSettings/";
  // A tenth of a second is a few frames; an eased panel takes more than twice that to
  // open (the menu's hand-over, then the easing).
  const auto shot = [&](std::ostream& s, const char* name) {
    s << "sleep 0.1\nscreenshot " << (shots / name).string() << "\n";
  };
  const auto run = [&](const std::vector<std::string>& flags, const std::function<void(std::ostream&)>& steps) {
    std::ofstream script(w.path("script.txt"));
    // The development server's news item is already seen: no news panel over the menu.
    script << "set-pref TotPas int 1\nset-pref NewsLastId text 1\n"
           << "wait-scene MainMenu 60\nwait-inactive Canvas_MainMenu/UI_SceneChange 10\n";
    steps(script);
    script << "quit\n";
    script.close();
    std::vector<std::string> args = flags;
    args.insert(args.end(), {"--script", w.path("script.txt")});
    wr::testing::ChildProcess game;
    EXPECT_TRUE(game.Start(w.Args(args), w.path("stderr.txt")));
    EXPECT_EQ(game.Wait(90s), 0) << game.output();
    return game.output();
  };
  const Palette& dark = Palette::Of(PaletteName::Dark);
  const RectF below{0, 1000, 720, 150};  // under the sample cells: the panel's own colour

  const std::string first = run({"--palette", "normal"}, [&](std::ostream& s) {
    s << "wait-tappable " << menu << "MainPanel/Button_Settings 5\ntap " << menu << "MainPanel/Button_Settings\n";
    s << "wait-tappable " << settings << "Button_ReducedMotionOn 5\nwait-active " << settings
      << "RtlText_PaletteFixed 1\n";
    s << "tap " << settings << "Button_ReducedMotionOn\ntap " << settings << "Button_Palette_dark\n";
    shot(s, "settings-chosen.png");
    // The sound row is the menu's sound button; the marks choice is kept.
    s << "tap " << settings << "Button_SoundOff\npref Mute\n";
    s << "tap " << settings << "Button_ScoreMarksOn\npref ScoreMarks\n";
    s << "tap " << settings << "TitleBar/Button_Back\n";
    shot(s, "settings-closed.png");
  });
  EXPECT_NE(first.find("ok pref Mute = 1"), std::string::npos) << first;
  EXPECT_NE(first.find("ok pref ScoreMarks = 1"), std::string::npos) << first;
  const Image chosen((shots / "settings-chosen.png").string());
  ASSERT_TRUE(chosen.ok());
  EXPECT_EQ(Dominant(chosen, below), dark[Color::Panel]) << "the dark palette at once";
  const Image closed((shots / "settings-closed.png").string());
  ASSERT_TRUE(closed.ok());
  EXPECT_EQ(Dominant(closed, {0, 160, 720, 40}), dark[Color::Background]) << "the panel went at once";
  EXPECT_EQ(Dominant(closed, {20, 1050, 120, 100}), dark[Color::Header]) << "the menu bar back at once";

  // The next start, without a palette flag: both choices hold.
  const std::string second = run({}, [&](std::ostream& s) {
    s << "pref Palette\npref ReducedMotion\nwait-tappable " << menu << "MainPanel/Button_Settings 5\n";
    s << "tap " << menu << "MainPanel/Button_Settings\n";
    shot(s, "settings-restarted.png");
  });
  EXPECT_NE(second.find("ok pref Palette = dark"), std::string::npos) << second;
  EXPECT_NE(second.find("ok pref ReducedMotion = 1"), std::string::npos) << second;
  const Image restarted((shots / "settings-restarted.png").string());
  ASSERT_TRUE(restarted.ok());
  EXPECT_EQ(Dominant(restarted, below), dark[Color::Panel]) << "open at once, in the dark palette";

  // A palette on the command line is the palette of that run; the stored choice stays.
  const std::string third = run({"--palette", "high-contrast"}, [&](std::ostream& s) {
    s << "wait-active Canvas_MainMenu/SafeArea/MainPanel 5\npref Palette\n";
    shot(s, "settings-flag.png");
  });
  EXPECT_NE(third.find("ok pref Palette = dark"), std::string::npos) << third;
  const Image flagged((shots / "settings-flag.png").string());
  ASSERT_TRUE(flagged.ok());
  EXPECT_EQ(Dominant(flagged, {0, 160, 720, 40}), Palette::Of(PaletteName::HighContrast)[Color::Background]);
}

}  // namespace
}  // namespace wr::render::testing
