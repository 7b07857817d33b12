// The desktop networks: the video player's countdown, reward and close, the single use of
// a fetched ad, and the banner strip with the room the screens leave for it.

#include <gtest/gtest.h>

#include <chrono>

#include "AdWorld.h"
#include "ads/BannerManager.h"
#include "ads/DesktopAdivery.h"
#include "ads/DesktopTapsell.h"
#include "ads/VideoOverlay.h"

namespace wr::ads::testing {
namespace {

// A world whose video overlay is driven directly, without the coordinator, each callback leaving a
// word in events. The callbacks hold a pointer to this object, so it must not be moved and must
// outlive the playback.
struct Player {
  // This outcome goes to the networks' settings; how a video started through Play ends is decided
  // by the outcome given there.
  explicit Player(AdOutcome outcome = AdOutcome::Fill) : w(Settings("Adivery", outcome, outcome)) {
    overlay = w.AdObject("UI_AdVideo")->GetComponent<VideoOverlay>();
  }
  bool Play(std::chrono::milliseconds length, AdOutcome outcome = AdOutcome::Fill) {
    VideoOverlay::Playback p;
    p.network = "Tapsell";
    p.length = length;
    p.outcome = outcome;
    p.onOpened = [this] { events.push_back("opened"); };
    p.onRewarded = [this] { events.push_back("rewarded"); };
    p.onClosed = [this](bool rewarded) { events.push_back(rewarded ? "closed after the reward" : "closed early"); };
    return overlay->Play(std::move(p));
  }
  std::string Text(const std::string& path) const { return w.AdObject("UI_AdVideo/" + path)->text->text; }

  AdWorld w;
  VideoOverlay* overlay = nullptr;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;
using namespace std::chrono_literals;

TEST(VideoOverlay, CountsDownRewardsAtTheEndAndClosesOnTheButton) {
  Player p;
  p.w.h.engine().SetTimeScale(0.5);
  ASSERT_TRUE(p.Play(4s));
  EXPECT_FALSE(p.Play(4s));  // one video at a time
  EXPECT_TRUE(p.w.AdObject("UI_AdVideo")->activeSelf());
  EXPECT_EQ(p.Text("Screen/Network"), "Tapsell");
  EXPECT_EQ(p.Text("CountdownCircle/Countdown"), "4");
  const double gameTime = p.w.h.engine().time().time;

  p.w.Run(2.5);
  EXPECT_EQ(p.Text("CountdownCircle/Countdown"), "2");
  EXPECT_NEAR(p.w.AdObject("UI_AdVideo/ProgressBack/Progress")->image->fillAmount, 2.5 / 4, 0.02);
  EXPECT_EQ(p.events, (Events{"opened"}));
  EXPECT_EQ(p.w.h.engine().time().time, gameTime);  // game time stands still behind the video

  p.w.Run(1.5 + kDt);
  EXPECT_EQ(p.events, (Events{"opened", "rewarded"}));
  EXPECT_EQ(p.Text("CountdownCircle/Countdown"), "0");
  EXPECT_EQ(p.Text("RtlText_Status"), "جایزه‌ات رسید");
  p.w.Run(10);
  EXPECT_TRUE(p.overlay->Playing());  // a filled video waits for the viewer

  p.w.AdObject("UI_AdVideo/Button_Close")->button->onClick();
  EXPECT_EQ(p.events, (Events{"opened", "rewarded", "closed after the reward"}));
  EXPECT_FALSE(p.w.AdObject("UI_AdVideo")->activeSelf());
  EXPECT_EQ(p.w.h.engine().time().timeScale, 0.5);  // the game's own scale comes back
}

// The first row is closed by the test at 2 of 4 s; the other two close by themselves, before or
// after the reward as their outcome says.
TEST(VideoOverlay, ClosingBeforeTheEndForfeitsTheReward) {
  struct Case {
    const char* label;
    AdOutcome outcome;
    double closeAt;  // seconds; 0: never pressed
    Events events;
  };
  const Case cases[] = {
      {"the viewer closes early", AdOutcome::Fill, 2, {"opened", "closed early"}},
      {"it closes itself early", AdOutcome::ClosedEarly, 0, {"opened", "closed early"}},
      {"it closes itself after the reward", AdOutcome::Rewarded, 0, {"opened", "rewarded", "closed after the reward"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Player p;
    ASSERT_TRUE(p.Play(4s, c.outcome));
    if (c.closeAt > 0) {
      p.w.Run(c.closeAt);
      p.overlay->Close();
    }
    // Runs past the 4 s end even after the early close, so a reward that still arrived late would
    // appear in the list.
    p.w.Run(6);
    EXPECT_EQ(p.events, c.events);
    EXPECT_FALSE(p.overlay->Playing());
  }
}

TEST(DesktopTapsell, AFetchedAdShowsOnceAndABadKeyFailsTheStart) {
  AdWorld w(Settings("Tapsell", AdOutcome::Rewarded, AdOutcome::Rewarded));
  auto* tapsell = w.h.engine().FindComponent<DesktopTapsell>(names::object::AdNetworks);
  std::vector<std::string> seen;
  tapsell->Initialize(
      "not-a-key", [&](const std::string& n) { seen.push_back("ok " + n); },
      [&](const std::string& e) { seen.push_back("failed " + e); });
  std::string id;
  // The id is handed over through the callback, and the second of frames that follows gives it
  // time to arrive.
  tapsell->RequestRewardedVideo(
      "zone-1", [&](const TapsellAd& ad) { id = ad.responseId; }, [&](const std::string& e) { seen.push_back(e); });
  w.Run(1);
  ASSERT_FALSE(id.empty());
  auto show = [&] {
    TapsellShowHandlers h;
    h.onOpened = [&](const TapsellAd& ad) { seen.push_back("opened " + ad.zoneId); };
    h.onRewarded = [&](const TapsellAd&) { seen.push_back("rewarded"); };
    h.onClosed = [&](const TapsellAd&) { seen.push_back("closed"); };
    h.onError = [&](const std::string& e) { seen.push_back("error " + e); };
    tapsell->ShowRewardedVideo(id, std::move(h));
    // Settings makes videos 3 s long, so 5 s covers the opening, the reward and the close.
    w.Run(5);
  };
  show();
  // The same id again: the first show used it up, so this one gives an error and no "opened".
  show();
  EXPECT_EQ(seen, (Events{"failed invalid app key", "opened zone-1", "rewarded", "closed",
                          "error no ad is ready for this response id"}));
}

TEST(Banner, ShowsAtTheBottomOnceLoadedAndTheScreensLeaveItsRoom) {
  struct Case {
    const char* label;
    AdOutcome banner;
    bool shown;
  };
  const Case cases[] = {{"a banner fills", AdOutcome::Fill, true},
                        {"no banner", AdOutcome::NoFill, false},
                        {"the network fails", AdOutcome::Error, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AdSettings s = Settings("Adivery", AdOutcome::Fill, AdOutcome::Fill);
    s.bannerOutcome = c.banner;
    AdWorld w(s);
    // Read before any BannerManager exists: the room is set aside from the start, not when the
    // strip appears. With a banner, 100 of the 1280 are kept free and 1180 remain.
    const platform::ScreenRect safe = w.h.engine().screen().safeArea;
    EXPECT_EQ(safe.y, c.shown ? 100 : 0);
    EXPECT_EQ(safe.height, c.shown ? 1180 : 1280);
    platform::GameObject& owner = w.h.engine().Instantiate(
        [&](platform::GameObject& o) { o.AddComponent<BannerManager>().banner = s.adiveryBanner; },
        names::object::BannerManager);
    platform::GameObject* strip = w.AdObject("UI_AdBanner");
    // Stops 0.1 s before the banner is due; the 0.2 s that follow carry the clock 0.1 s past that
    // moment.
    w.Run(BannerManager::kRequestDelay + std::chrono::duration<double>(s.loadTime).count() - 0.1);
    EXPECT_FALSE(strip->activeSelf());
    w.Run(0.2);
    EXPECT_EQ(strip->activeSelf(), c.shown);
    // Hiding, showing and discarding are checked only in the row where a banner came up.
    if (!c.shown) continue;
    auto* banner = owner.GetComponent<BannerManager>();
    banner->HideBanner();
    EXPECT_FALSE(strip->activeSelf());
    banner->ShowBanner();
    EXPECT_TRUE(strip->activeSelf());
    // The strip belongs to the networks' object and not to this owner, so it would stay on screen
    // unless the owner's end takes it down.
    w.h.engine().Destroy(&owner);  // a restart discards the banner's owner
    EXPECT_FALSE(strip->activeSelf());
  }
}

}  // namespace
}  // namespace wr::ads::testing
