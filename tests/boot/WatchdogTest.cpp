// The connectivity watchdog on the game manager and the restart of the connection panels.

#include <gtest/gtest.h>

#include <algorithm>

#include "boot/FakeScreens.h"
#include "match/CheckInternetConnection.h"
#include "menu/ConnectionError.h"
#include "names/Names.h"
#include "support/EngineHarness.h"
#include "support/ScriptedTransport.h"

namespace wr::boot::testing {
namespace {

// A power of two is exact in binary floating point, so frame times add up without rounding: 64
// frames are exactly one second. The exact frame counts below depend on this.
constexpr double kDt = 1.0 / 64;

// Each test loads a scene, adds the game manager and, where needed, a link, then switches the
// network and steps frames. The watchdog acts only while frames run, so a change of network shows
// after the next Frame or RunFor.
class Watchdog : public ::testing::Test {
protected:
  void SetUp() override { RegisterFakeScenes(h.engine(), j); }
  // "Gamemanager" with a disabled HTTP client (the fake) and the watchdog, as the
  // game-manager template makes it.
  void AddGameManager() {
    platform::GameObject& gm = h.engine().Instantiate(
        [this](platform::GameObject& g) {
          // Disabled while the object is still being built, so that a later "api.enabled" entry
          // can be put down to the watchdog.
          g.AddComponent<FakeApi>(j).SetEnabled(false);
          g.AddComponent<match::CheckInternetConnection>();
        },
        names::object::Gamemanager);
    // Keeps the manager across scene loads, as the overlay test needs when it walks through four
    // scenes with one watchdog.
    h.engine().DontDestroyOnLoad(gm);
    watchdog = gm.GetComponent<match::CheckInternetConnection>();
  }
  // Leaves the link open with exactly one connect counted, the baseline for tests that check the
  // number of connects.
  void AddLink() {
    platform::GameObject& s = h.engine().Instantiate(
        [this](platform::GameObject& g) { wr::testing::AddScriptedLink(g, transport); }, names::object::socket);
    h.engine().DontDestroyOnLoad(s);
    s.GetComponent<match::SocketHandler>()->Connect();
    ASSERT_TRUE(transport.open);
  }
  void Network(bool on) {
    h.device().reachability = on ? platform::Reachability::ViaCarrierData : platform::Reachability::NotReachable;
  }
  // Compares whole entries, arguments included; a prefix such as "menu.Loading" matches nothing.
  long Count(const std::string& call) const { return std::count(j.begin(), j.end(), call); }

  wr::testing::TransportScript transport;  // outlives the engine's link
  Journal j;                               // outlives the fakes that write it
  // Members are destroyed in reverse order, so the engine and its objects go first, while the
  // journal and transport they refer to still exist. Keep it below those two.
  wr::testing::EngineHarness h;
  match::CheckInternetConnection* watchdog = nullptr;
};

TEST_F(Watchdog, StartingOnlineEnablesTheHttpClient) {
  h.LoadScene(names::scene::Loading);
  AddGameManager();
  h.Frame(kDt);
  EXPECT_EQ(Count("api.enabled"), 1);
  EXPECT_TRUE(h.engine().FindComponent<FakeApi>(names::object::Gamemanager)->enabled());
  EXPECT_EQ(Count("loading.NoConnection"), 0);
}

TEST_F(Watchdog, StartingOfflineShowsThePanelAtOnceAndNeverEnablesTheClient) {
  h.LoadScene(names::scene::Loading);
  Network(false);
  AddGameManager();
  h.Frame(kDt);
  // At least one, not exactly one, because the panel is requested again while the network stays
  // down.
  EXPECT_GE(Count("loading.NoConnection"), 1);
  EXPECT_FALSE(watchdog->InternetConnection);
  Network(true);
  h.RunFor(2, kDt);
  EXPECT_EQ(Count("api.enabled"), 0) << "only the restart leads on";
  EXPECT_FALSE(h.engine().FindComponent<FakeApi>(names::object::Gamemanager)->enabled());
}

TEST_F(Watchdog, AThreeSecondOutageClosesAndReopensTheLinkWithoutAPanel) {
  h.LoadScene(names::scene::MainMenu);
  AddGameManager();
  AddLink();
  h.Frame(kDt);
  // The reopening is measured against this count, so the check holds however many connects came
  // before the outage.
  const int connectsBefore = transport.connects;
  Network(false);
  h.Frame(kDt);
  EXPECT_FALSE(transport.open);
  EXPECT_EQ(transport.closes, 1);
  EXPECT_TRUE(watchdog->ComptitiveModeCloseConnection);
  h.RunFor(3, kDt);
  EXPECT_EQ(transport.closes, 1) << "a closed link is not closed again every frame";
  Network(true);
  h.Frame(kDt);
  EXPECT_TRUE(transport.open);
  EXPECT_EQ(transport.connects, connectsBefore + 1);
  EXPECT_FALSE(watchdog->ComptitiveModeCloseConnection);
  // The countdown is back at its full length, so a later outage gets the whole grace period again.
  EXPECT_FLOAT_EQ(watchdog->time, match::CheckInternetConnection::kGrace);
  // Ten seconds is well past the grace period; a countdown left running by the outage would open
  // the panel here.
  h.RunFor(10, kDt);
  EXPECT_EQ(Count("menu.NoConnection"), 0);
}

TEST_F(Watchdog, ASixSecondOutageOpensThePanelAfterFiveSeconds) {
  h.LoadScene(names::scene::MainMenu);
  AddGameManager();
  AddLink();
  h.Frame(kDt);
  Network(false);
  // 319 frames of 1/64 s stop one frame short of five seconds. Two more make 321, just past the
  // limit, and the panel has been requested once.
  h.RunFor(5 - kDt, kDt);
  EXPECT_EQ(Count("menu.NoConnection"), 0);
  h.RunFor(2 * kDt, kDt);
  EXPECT_EQ(Count("menu.NoConnection"), 1);
  h.RunFor(1, kDt);
  // One request so far plus 64 frames in the next second make 65. After the network returns the
  // count must stay there.
  EXPECT_EQ(Count("menu.NoConnection"), 65) << "asked again in every frame while offline";
  Network(true);
  h.RunFor(1, kDt);
  EXPECT_EQ(Count("menu.NoConnection"), 65);
  EXPECT_TRUE(transport.open);
}

TEST_F(Watchdog, TheLoadingSceneNeverTouchesTheLinkButShowsItsPanel) {
  h.LoadScene(names::scene::Loading);
  AddGameManager();
  AddLink();
  h.Frame(kDt);
  Network(false);
  h.RunFor(6, kDt);
  EXPECT_TRUE(transport.open) << "not closed in the loading scene";
  EXPECT_EQ(transport.closes, 0);
  EXPECT_GE(Count("loading.NoConnection"), 1);
  // Dropped directly instead of through Close, so the close count stays at zero and the watchdog
  // faces a dead link with the network up. The single connect expected below is the one made by
  // AddLink.
  transport.open = false;
  Network(true);
  h.RunFor(1, kDt);
  EXPECT_EQ(transport.connects, 1) << "nor reconnected there";
}

TEST_F(Watchdog, AFailedReconnectIsRetriedWhileTheNetworkIsUp) {
  h.LoadScene(names::scene::Multiplayer);
  AddGameManager();
  // Set before the link exists so that the first attempts fail. AddLink is not used because it
  // asserts an open transport; this test never calls Connect itself.
  transport.acceptConnect = false;
  platform::GameObject& s = h.engine().Instantiate(
      [this](platform::GameObject& g) { wr::testing::AddScriptedLink(g, transport); }, names::object::socket);
  h.engine().DontDestroyOnLoad(s);
  h.RunFor(1, kDt);
  EXPECT_GE(transport.connects, 1);
  transport.acceptConnect = true;
  h.RunFor(1, kDt);
  EXPECT_TRUE(transport.open);
}

TEST_F(Watchdog, TheRestartLeavesNoLongLivedObjectEvenOffline) {
  // The fake scenes do not include the start scene, which the restart loads, so an empty one is
  // registered here.
  h.engine().RegisterScene(names::scene::Start, [](platform::Engine&, auto&) {});
  h.LoadScene(names::scene::MainMenu);
  AddGameManager();
  AddLink();
  // Bare objects are enough, since the restart is checked only by whether these names can still be
  // found.
  for (const char* name : {names::object::AdAdmin, names::object::BannerManager})
    h.engine().DontDestroyOnLoad(h.engine().Instantiate([](platform::GameObject&) {}, name));
  platform::GameObject& ok =
      h.engine().Instantiate([](platform::GameObject& g) { g.AddComponent<menu::ConnectionError>(); }, "Button_Ok");
  Network(false);
  h.RunFor(6, kDt);
  ok.GetComponent<menu::ConnectionError>()->OkBtn();
  // Checked before another frame runs, so the objects must be gone from lookup as soon as OkBtn
  // returns. The scene change is checked only after two more frames.
  for (const char* name :
       {names::object::AdAdmin, names::object::Gamemanager, names::object::BannerManager, names::object::socket})
    EXPECT_EQ(h.engine().Find(name), nullptr) << name;
  EXPECT_FALSE(transport.open);
  h.Frame(kDt);
  h.Frame(kDt);
  EXPECT_EQ(h.engine().ActiveSceneName(), names::scene::Start);
  EXPECT_TRUE(h.engine().SurvivingRoots().empty());
}

TEST_F(Watchdog, LoadingOverlayOfTheActiveScene) {
  for (const char* scene :
       {names::scene::MainMenu, names::scene::Multiplayer, names::scene::Singleplayer, names::scene::Loading}) {
    SCOPED_TRACE(scene);
    h.LoadScene(scene);
    // The manager survives the later loads, so it is made only on the first pass; another would
    // leave two under the same name.
    if (!watchdog) AddGameManager();
    j.clear();
    watchdog->OpenLoading();
    watchdog->CloseLoading();
    const std::string s = scene;
    const Journal expected = s == names::scene::MainMenu       ? Journal{"menu.Loading(on)", "menu.Loading(off)"}
                             : s == names::scene::Multiplayer  ? Journal{"multi.Loading(on)", "multi.Loading(off)"}
                             : s == names::scene::Singleplayer ? Journal{"single.Loading(on)", "single.Loading(off)"}
                                                               : Journal{};
    EXPECT_EQ(j, expected);
  }
}

}  // namespace
}  // namespace wr::boot::testing
