// The loading scene's boot, its panels and store page, the busy-overlay watchdog, the
// header strip and the safe area.

#include <gtest/gtest.h>

#include <cmath>

#include "boot/FakeScreens.h"
#include "menu/Canvas_Loading.h"
#include "menu/Header.h"
#include "menu/LoadingPanel.h"
#include "menu/SafeArea.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/userInfo.h"
#include "platform/Engine.h"
#include "support/EngineHarness.h"

namespace wr::menu {
namespace {

constexpr double kDt = 1.0 / 64;
using Roots = std::vector<std::unique_ptr<platform::GameObject>>;

class LoadingScene : public ::testing::Test {
protected:
  void SetUp() override {
    platform::Engine& e = h.engine();
    e.RegisterScene(names::scene::Loading, [this](platform::Engine&, Roots& roots) {
      auto canvas = std::make_unique<platform::GameObject>(names::object::Canvas_Loading);
      auto& c = canvas->AddComponent<Canvas_Loading>();
      auto add = [&](const char* name) {
        platform::GameObject& o = canvas->AddChild(name);
        o.SetActive(false);
        return &o;
      };
      c.UI_Panel_NoConnection = add(names::object::UI_Panel_NoConnection);
      c.UI_Panel_GeneralError = add(names::object::UI_Panel_GeneralError);
      c.UI_Panel_Update = add(names::object::UI_Panel_Update);
      c.UI_Panel_ServerDown = add(names::object::UI_Panel_ServerDown);
      c.UI_Panel_SavedAccount = add(names::object::UI_Panel_SavedAccount);
      c.UI_SceneChange = add(names::object::UI_SceneChange);
      c.ExitAnim = add("ExitAnim");
      c.StoreWebHost = storeHost;
      platform::GameObject* loading = add(names::object::UI_Loading);
      loading->AddComponent<LoadingPanel>();
      canvas_ = &c;
      roots.push_back(std::move(canvas));
    });
    e.RegisterScene(names::scene::Tutorial, [](platform::Engine&, Roots&) {});
    e.RegisterTemplate(names::object::Gamemanager, [this](platform::GameObject& g) {
      ++managersMade;
      auto& p = g.AddComponent<net::userInfo>();
      p.Gold = 1250;
      p.level = 7;
      p.Displayname = "سارا";
      p.Avatar = 4;
    });
  }
  platform::GameObject* Path(const std::string& p) { return h.engine().FindPath(p); }
  int Survivors(const std::string& name) {
    int n = 0;
    for (auto& r : h.engine().SurvivingRoots()) n += r->name() == name && !r->Destroyed();
    return n;
  }

  wr::testing::EngineHarness h;
  Canvas_Loading* canvas_ = nullptr;
  std::string storeHost = "https://store.test/";
  int managersMade = 0;
};

TEST_F(LoadingScene, WithoutTheTutorialFlagTheBootGoesToTheTutorialAfterOneSecond) {
  h.LoadScene(names::scene::Loading);
  h.Frame(kDt);
  EXPECT_EQ(managersMade, 0) << "no game manager, so no request";
  EXPECT_TRUE(Path("Canvas-Loading/UI_SceneChange")->activeSelf());
  EXPECT_TRUE(Path("Canvas-Loading/ExitAnim")->activeSelf());
  EXPECT_EQ(h.engine().screen().targetFrameRate, 300);
  // One frame has run already, so this brings the time to 63/64 s, just short of the second. The
  // three frames after it reach 66/64 s, and the tutorial must be active by then.
  h.RunFor(1 - 2 * kDt, kDt);
  EXPECT_EQ(h.engine().ActiveSceneName(), names::scene::Loading);
  h.RunFor(3 * kDt, kDt);
  EXPECT_EQ(h.engine().ActiveSceneName(), names::scene::Tutorial);
  EXPECT_EQ(h.engine().Find(names::object::Gamemanager), nullptr);
}

TEST_F(LoadingScene, TheBootMakesOneLongLivedGameManager) {
  // With the flag set the boot makes the game manager instead of leaving for the tutorial.
  h.prefs().SetInt(names::pref::TutorialPassed, 1);
  h.LoadScene(names::scene::Loading);
  h.Frame(kDt);
  EXPECT_EQ(Survivors(names::object::Gamemanager), 1);
  h.LoadScene(names::scene::Loading);  // back to loading with the game manager alive
  h.Frame(kDt);
  EXPECT_EQ(managersMade, 1) << "the surviving game manager is kept";
  EXPECT_EQ(Survivors(names::object::Gamemanager), 1);
}

TEST_F(LoadingScene, RetryStartsTheBootOverWithAFreshGameManager) {
  h.prefs().SetInt(names::pref::TutorialPassed, 1);
  h.LoadScene(names::scene::Loading);
  h.Frame(kDt);
  canvas_->OpenUI_Panel_GeneralError();
  canvas_->ResetScene();
  canvas_->ResetScene();  // a second press does not queue a second load
  // The manager is gone right after the press, not only once the scene is loaded again. The new
  // boot therefore finds none and makes its own.
  EXPECT_EQ(h.engine().Find(names::object::Gamemanager), nullptr);
  h.RunFor(1.5, kDt);
  EXPECT_EQ(h.engine().ActiveSceneName(), names::scene::Loading);
  // One manager from the first boot and one from the second; the check below makes sure that they
  // do not live side by side.
  EXPECT_EQ(managersMade, 2);
  EXPECT_EQ(Survivors(names::object::Gamemanager), 1);
  // The error panel was open before the retry. It is hidden now because the reload built a new
  // canvas.
  EXPECT_FALSE(Path("Canvas-Loading/UI_Panel_GeneralError")->activeSelf());
}

// "New guest" on the saved-account panel keeps the unreadable account aside, then boots
// afresh: with no token, the new game manager registers a guest.
TEST_F(LoadingScene, ANewGuestSetsTheSavedAccountAsideAndStartsOver) {
  h.prefs().SetInt(names::pref::TutorialPassed, 1);
  h.prefs().SetString(names::pref::Token, "t-old");
  h.prefs().MakeUnreadable(names::pref::Token);
  h.LoadScene(names::scene::Loading);
  h.Frame(kDt);
  canvas_->NewGuest();
  EXPECT_FALSE(h.prefs().Unreadable(names::pref::Token));
  EXPECT_FALSE(h.prefs().HasKey(names::pref::Token));
  EXPECT_EQ(h.prefs().SetAsideValues().at(names::pref::Token), "t-old");
  h.RunFor(1.5, kDt);
  EXPECT_EQ(managersMade, 2) << "a fresh boot";
}

TEST_F(LoadingScene, ThePanelOpenersOnlyShowTheirPanel) {
  h.prefs().SetInt(names::pref::TutorialPassed, 1);
  h.LoadScene(names::scene::Loading);
  canvas_->OpenUI_Panel_NoConnection();
  canvas_->OpenUI_Panel_GeneralError();
  canvas_->OpenUI_Panel_Update();
  canvas_->OpenUI_Panel_ServerDown();
  canvas_->OpenUI_Panel_SavedAccount();
  for (const char* p : {names::object::UI_Panel_NoConnection, names::object::UI_Panel_GeneralError,
                        names::object::UI_Panel_Update, names::object::UI_Panel_ServerDown,
                        names::object::UI_Panel_SavedAccount})
    EXPECT_TRUE(Path(std::string("Canvas-Loading/") + p)->activeSelf()) << p;
  canvas_->ExitGame();
  EXPECT_TRUE(h.engine().QuitRequested());
}

TEST_F(LoadingScene, TheStorePageOpensOnlyAsAWebAddress) {
  struct Case {
    const char* name;
    const char* host;
    std::vector<std::string> opened;
  };
  // A host that starts with a web scheme keeps it, a bare one gets https, and a missing slash
  // before the path is added. With another scheme or an empty host, nothing is opened.
  const Case cases[] = {
      {"host with slash", "https://store.test/", {"https://store.test/app/com.quarnel.wordgame"}},
      {"bare host gets https", "store.test", {"https://store.test/app/com.quarnel.wordgame"}},
      {"blanks trimmed", " http://s.test ", {"http://s.test/app/com.quarnel.wordgame"}},
      {"not a web address", "file:///etc", {}},
      {"no host set", "", {}},
  };
  h.prefs().SetInt(names::pref::TutorialPassed, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The device outlives the cases, so addresses opened by the case before are removed first.
    h.device().opened.clear();
    storeHost = c.host;
    // The scene builder copies storeHost into the canvas, so each case needs a load of its own
    // after the host is set.
    h.LoadScene(names::scene::Loading);
    canvas_->UpdateBtn();
    EXPECT_EQ(h.device().opened, c.opened);
  }
}

TEST_F(LoadingScene, TheBusyOverlayOpensTheNoConnectionPanelAfterThirtySeconds) {
  h.prefs().SetInt(names::pref::TutorialPassed, 1);
  h.LoadScene(names::scene::Loading);
  // Both objects stay valid through the test, as no scene is loaded after this.
  platform::GameObject* overlay = Path("Canvas-Loading/UI_Loading");
  platform::GameObject* panel = Path("Canvas-Loading/UI_Panel_NoConnection");
  overlay->SetActive(true);
  h.RunFor(29.9, kDt);
  overlay->SetActive(false);
  h.RunFor(5, kDt);
  EXPECT_FALSE(panel->activeSelf()) << "hidden before the time: nothing";
  overlay->SetActive(true);  // counts 30 seconds anew
  // If the first 29.9 s still counted, the panel would open early in this second wait.
  h.RunFor(29.9, kDt);
  EXPECT_FALSE(panel->activeSelf());
  // Brings the second wait to about 30.1 s, just over the limit.
  h.RunFor(0.2, kDt);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(overlay->activeSelf()) << "the loading scene leaves the overlay up";
}

// Without a network the busy overlay's watch opens the no-connection panel; with one it is
// the server that did not answer, and the connection-error panel opens instead.
TEST_F(LoadingScene, TheBusyOverlayAsksTheActiveScenesController) {
  boot::testing::Journal j;
  boot::testing::RegisterFakeScenes(h.engine(), j);  // fakes replace the loading scene
  platform::GameObject& gm = h.engine().Instantiate(
      [&j](platform::GameObject& g) { g.AddComponent<boot::testing::FakeApi>(j); }, names::object::Gamemanager);
  h.engine().DontDestroyOnLoad(gm);
  for (bool online : {false, true}) {
    h.device().reachability = online ? platform::Reachability::ViaLocalArea : platform::Reachability::NotReachable;
    for (const char* scene : {names::scene::MainMenu, names::scene::Multiplayer, names::scene::Singleplayer,
                              names::scene::Loading, names::scene::Tutorial}) {
      SCOPED_TRACE(std::string(scene) + (online ? " online" : " offline"));
      h.LoadScene(scene);
      platform::GameObject& overlay = h.engine().Instantiate(
          [](platform::GameObject& g) { g.AddComponent<LoadingPanel>(); }, names::object::UI_Loading);
      j.clear();
      h.RunFor(30 + 2 * kDt, kDt);
      std::erase(j, "api.enabled");
      const std::string s = scene;
      const std::string expected = online                           ? "api.OpenErrorconnection"
                                   : s == names::scene::MainMenu     ? "menu.NoConnection"
                                   : s == names::scene::Multiplayer  ? "multi.NoConnection"
                                   : s == names::scene::Singleplayer ? "single.NoConnection"
                                   : s == names::scene::Loading      ? "loading.NoConnection"
                                                                     : "";
      if (expected.empty()) {
        EXPECT_TRUE(j.empty());
      } else {
        ASSERT_FALSE(j.empty());
        EXPECT_EQ(j.front(), expected);
        EXPECT_GE(j.size(), 2u) << "asked again every frame while the overlay stays";
      }
      h.engine().Destroy(&overlay);
    }
  }
}

TEST_F(LoadingScene, TheHeaderShowsTheProfile) {
  h.prefs().SetInt(names::pref::TutorialPassed, 1);
  h.LoadScene(names::scene::Loading);
  platform::GameObject& strip = h.engine().Instantiate(
      [](platform::GameObject& g) {
        // Kept inactive until the text slots are connected. Activating it afterwards fills the
        // texts, which would have nowhere to go if the header woke up earlier.
        g.SetActive(false);
        auto& hd = g.AddComponent<Header>();
        // Each child is named after the number of children before it, giving t0, t1 and t2.
        for (auto* slot : {&hd.TextCoinNumber, &hd.PlayerName, &hd.Level}) {
          *slot = &g.AddChild("t" + std::to_string(g.children().size()));
          (*slot)->text.emplace();
        }
      },
      names::object::UI_Header);
  strip.SetActive(true);
  auto* hd = strip.GetComponent<Header>();
  EXPECT_EQ(hd->TextCoinNumber->text->text, "1250");
  EXPECT_EQ(hd->Level->text->text, "7");
  EXPECT_EQ(hd->PlayerName->text->text, "سارا");
  // The header is filled again by an explicit call after the profile changes. A negative amount is
  // shown with its sign, not raised to 0.
  hd->userInfo->Gold = -3;
  hd->setTextsValue();
  EXPECT_EQ(hd->TextCoinNumber->text->text, "-3");
}

TEST(SafeAreaFit, ResolutionFollowsTheAspectAndTheRectTheSafeArea) {
  struct Case {
    const char* name;
    int w, hgt;
    platform::ScreenRect safe;
    int resH;
    platform::Vec2 min, max;
  };
  // The width becomes 720 and the height keeps the aspect: 2400 x 720 / 1080 = 1600, and 1080 x
  // 720 / 1920 = 405. The anchors are the edges of the safe area as fractions of the screen: with
  // the notch, 96 / 2400 = 0.04 at the bottom and (96 + 2208) / 2400 = 0.96 at the top.
  const Case cases[] = {
      {"9:16 full", 1080, 1920, {0, 0, 1080, 1920}, 1280, {0, 0}, {1, 1}},
      {"notch and bar", 1080, 2400, {0, 96, 1080, 2208}, 1600, {0, 0.04f}, {1, 0.96f}},
      {"landscape", 1920, 1080, {80, 0, 1760, 1080}, 405, {80.f / 1920, 0}, {1840.f / 1920, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine, because fitting changes the screen's resolution and
    // full-screen state.
    wr::testing::EngineHarness h;
    h.engine().screen().width = c.w;
    h.engine().screen().height = c.hgt;
    // The screen is described before the component is made, so that its first frame already fits
    // to these sizes.
    h.engine().screen().safeArea = c.safe;
    platform::GameObject& o =
        h.engine().Instantiate([](platform::GameObject& g) { g.AddComponent<SafeArea>(); }, names::object::SafeArea);
    h.Frame();
    EXPECT_EQ(h.engine().screen().resolutionWidth, 720);
    EXPECT_EQ(h.engine().screen().resolutionHeight, c.resH);
    EXPECT_TRUE(h.engine().screen().fullScreen);
    EXPECT_NEAR(o.rect.anchorMin.x, c.min.x, 1e-5);
    EXPECT_NEAR(o.rect.anchorMin.y, c.min.y, 1e-5);
    EXPECT_NEAR(o.rect.anchorMax.x, c.max.x, 1e-5);
    EXPECT_NEAR(o.rect.anchorMax.y, c.max.y, 1e-5);
  }
}

}  // namespace
}  // namespace wr::menu
