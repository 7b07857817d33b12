// The ad coordinator over the desktop networks and over scripted ones: the fall-back order
// through each network's outcome, the spacing of interstitials by "adtimer", and a result
// counted once whatever the networks report.

#include "ads/AdAdmin.h"

#include <gtest/gtest.h>

#include <chrono>

#include "AdWorld.h"
#include "ads/AdiveryHandler.h"
#include "ads/DesktopAdivery.h"
#include "ads/TapsellManager.h"
#include "ads/VideoOverlay.h"

namespace wr::ads::testing {
namespace {

using namespace std::chrono_literals;

// Past the Tapsell adapter's start-up: initialised at 2 s, the rewarded ad fetched at 6 s
// and the interstitial at 7 s, each half a second later.
constexpr double kNetworksReady = 8;

// Each row starts with no tries left, asks for one rewarded video and lets 15 s pass, so the
// checks see the final state: which videos opened, whether the tries came and whether the menu can
// be used again.
TEST(AdAdmin, EachNetworksOutcomeInAgencyOrder) {
  struct Case {
    const char* label;
    const char* agency;
    AdOutcome adivery, tapsell;
    std::chrono::milliseconds adiveryLoad;  // over 2 s the Adivery ad is not ready for its show
    std::vector<std::string> played;
    bool refilled;
    bool notice;  // the player is told that no video can be shown
  };
  using O = AdOutcome;
  // The fall-back is not symmetrical. Adivery without a fill or with a failed show hands over to
  // Tapsell, but an Adivery ad still loading, or Tapsell having no ad when it comes first, ends
  // the request.
  const std::vector<Case> cases = {
      {"Adivery rewards", "Adivery,Tapsell", O::Rewarded, O::Rewarded, 500ms, {kAdivery}, true, false},
      {"Adivery has no fill: Tapsell rewards",
       "Adivery,Tapsell",
       O::NoFill,
       O::Rewarded,
       500ms,
       {kTapsell},
       true,
       false},
      {"Adivery fails its show: Tapsell rewards",
       "Adivery,Tapsell",
       O::Error,
       O::Rewarded,
       500ms,
       {kTapsell},
       true,
       false},
      {"Adivery closed early: no reward, no other network",
       "Adivery,Tapsell",
       O::ClosedEarly,
       O::Rewarded,
       500ms,
       {kAdivery},
       false,
       false},
      {"Adivery not loaded in time: the request ends",
       "Adivery,Tapsell",
       O::Rewarded,
       O::Rewarded,
       3s,
       {},
       false,
       true},
      {"no network has an ad", "Adivery,Tapsell", O::NoFill, O::NoFill, 500ms, {}, false, true},
      {"both networks fail", "Adivery,Tapsell", O::Error, O::Error, 500ms, {}, false, true},
      {"Adivery alone, no fill", "Adivery", O::NoFill, O::Rewarded, 500ms, {}, false, true},
      {"Tapsell first rewards", "Tapsell,Adivery", O::Rewarded, O::Rewarded, 500ms, {kTapsell}, true, false},
      {"Tapsell first has no ad: Adivery is not tried",
       "Tapsell,Adivery",
       O::Rewarded,
       O::NoFill,
       500ms,
       {},
       false,
       true},
      {"Tapsell closed early", "Tapsell,Adivery", O::Rewarded, O::ClosedEarly, 500ms, {kTapsell}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The response ids are static and outlive the world of a row, so an id fetched in the row
    // before would still be there when this one starts.
    TapsellManager::_RewardResponseid.clear();
    TapsellManager::_responseId.clear();
    AdWorld w(Settings(c.agency, c.adivery, c.tapsell));
    // Settings gives both networks 500 ms; only Adivery's time varies by row. It is set before the
    // frames in which the ads are requested.
    w.h.engine().FindComponent<DesktopAdivery>(names::object::AdNetworks)->loadTime = c.adiveryLoad;
    w.Run(kNetworksReady);
    w.OpenVideoOffer();
    // Drops the lines of the start-up, so that VideosOpened sees only what the request below
    // opens.
    w.log.Clear();
    w.menu.menu->reqRewardVideo();
    EXPECT_TRUE(w.Active("UI_Loading"));
    w.Run(15);  // well past both networks' videos

    EXPECT_EQ(VideosOpened(w.log), c.played);
    // AdWorld puts SinglePlayTry at 0 and SingleTryNumber at 5, so a 5 here shows that the refill
    // reached the stored preference.
    EXPECT_EQ(w.h.prefs().GetInt(names::pref::SinglePlayTry), c.refilled ? 5 : 0);
    EXPECT_EQ(w.push->events, c.refilled ? std::vector<std::string>{"SinglePlayTry"} : std::vector<std::string>{});
    // Not the opposite of refilled: a video closed early brings neither tries nor a notice, since
    // a video could be shown.
    EXPECT_EQ(w.Active("RtlText_NoVideo"), c.notice);
    EXPECT_FALSE(w.Active("UI_Loading"));
    // A reward closes the offer; otherwise the player stays on it and may ask again.
    EXPECT_EQ(w.Stack(), c.refilled ? std::vector<std::string>{} : std::vector<std::string>{"UI_PanelVideoforTry"});
    EXPECT_FALSE(w.Active("UI_PanelExit"));
    // 0 also in the rows that went on to Tapsell, so a fall-back does not carry over into a later
    // request.
    EXPECT_EQ(w.admin->AgencyNum, 0);
    EXPECT_FALSE(w.AdObject("UI_AdVideo")->activeSelf());
    EXPECT_EQ(w.h.engine().time().timeScale, 1);  // game time runs again after a video
  }
}

// Both networks have had their start-up time and would reward, so it is reachability alone,
// changed once the offer is open, that keeps a video from opening.
TEST(AdAdmin, NoNetworkReachableAsksNothingAndLeavesTheOverlayToTheWatchdog) {
  AdWorld w(Settings("Adivery,Tapsell", AdOutcome::Rewarded, AdOutcome::Rewarded));
  w.Run(kNetworksReady);
  w.OpenVideoOffer();
  w.h.device().reachability = platform::Reachability::NotReachable;
  w.menu.menu->reqRewardVideo();
  w.Run(10);
  EXPECT_TRUE(VideosOpened(w.log).empty());
  EXPECT_TRUE(w.Active("UI_Loading"));  // the connectivity watchdog's no-connection panel takes it down
  EXPECT_FALSE(w.Active("RtlText_NoVideo"));
  // Nothing was asked of a network, so no outcome would come to end a request left open here.
  EXPECT_FALSE(w.admin->RequestOpen());
}

// Each row sets the coordinator's state by hand instead of waiting for it. The time since the last
// ad must be greater than adtimer: 31 s against 30 shows the ad and 30 against 30 does not. While
// first is true the comparison is skipped altogether.
TEST(AdAdmin, InterstitialsAreSpacedByAdtimer) {
  struct Case {
    const char* label;
    bool first;
    double sinceLastAd;
    int adtimer;
    bool shown;
    const char* verdict;  // the log line after "adtimer: ..."; nullptr: not computed
  };
  const Case cases[] = {
      {"the first is not spaced", true, 0, 30, true, nullptr},
      {"past the timer", false, 31, 30, true, "yes"},
      {"exactly the timer is too soon", false, 30, 30, false, "no"},
      {"well within the timer", false, 5, 30, false, "no"},
      {"a timer of 0", false, 1, 0, true, "yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TapsellManager::_responseId.clear();
    AdWorld w(Settings("Tapsell", AdOutcome::Rewarded, AdOutcome::Rewarded));
    w.Run(kNetworksReady);
    w.admin->first = c.first;
    // The seconds are cast to the system clock's own duration so that the difference can be stored
    // as one of its time points. No frame runs between here and ShowAdBtn, so on the virtual clock
    // the gap is still exactly 30 s in the row that tests the limit.
    w.admin->LastAdTime = w.h.engine().Now() - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                   std::chrono::duration<double>(c.sinceLastAd));
    w.profile->adtimer = c.adtimer;
    w.log.Clear();
    // ShowAdBtn takes no argument, so the placement has to be set before it.
    w.admin->SetPlacementName(kInterstitialPlacement);
    w.admin->ShowAdBtn();
    w.Run(5);

    const auto lines = w.log.Lines();
    // Compares whole lines, because a short verdict such as "no" could also occur inside some
    // other line.
    auto logged = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
    if (c.verdict) {
      // For the second row the expected text is "adtimer: 30 TotalSec: 31"; the rows use whole
      // seconds, so the cast loses nothing.
      EXPECT_TRUE(w.log.Contains("adtimer: " + std::to_string(c.adtimer) +
                                 " TotalSec: " + std::to_string(static_cast<int>(c.sinceLastAd))));
      EXPECT_TRUE(logged(c.verdict));
    } else {
      EXPECT_FALSE(w.log.Contains("adtimer: "));
    }
    EXPECT_EQ(VideosOpened(w.log), c.shown ? std::vector<std::string>{kTapsell} : std::vector<std::string>{});
    // Also false after the row that began with true: the exemption from the timer is used up by
    // one interstitial.
    EXPECT_FALSE(w.admin->first);
    // An interstitial grants nothing: neither tries nor the menu's notice.
    EXPECT_EQ(w.h.prefs().GetInt(names::pref::SinglePlayTry), 0);
    EXPECT_FALSE(w.Active("RtlText_NoVideo"));
  }
}

// Networks that report whatever the test fires: their handlers are kept.
class ScriptedNetworks final : public platform::Component, public TapsellSdk, public AdiverySdk {
public:
  void Initialize(const std::string&, std::function<void(const std::string&)>,
                  std::function<void(const std::string&)>) override {}
  void RequestRewardedVideo(const std::string& zone, std::function<void(const TapsellAd&)> onResponse,
                            std::function<void(const std::string&)>) override {
    // Answers within the request and with a fixed id, so the test knows which id the later show
    // must carry.
    onResponse({"response-1", zone});
  }
  // Plays nothing; it keeps the handlers so that the test can call them in the order its row
  // gives.
  void ShowRewardedVideo(const std::string& responseId, TapsellShowHandlers h) override {
    shownResponse = responseId;
    tapsell = std::move(h);
  }
  void Configure(const std::string&) override {}
  void PrepareRewardedAd(const std::string& placementId) override { prepared = placementId; }
  // Held weakly, so this object does not keep the listener alive and the test has to lock it
  // before a call.
  void SetListener(std::weak_ptr<AdiveryListener> l) override { listener = std::move(l); }
  // A placement is loaded as soon as it is prepared, and preparing another one takes its place.
  bool IsLoaded(const std::string& placementId) const override { return placementId == prepared; }
  void Show(const std::string& placementId) override { shownPlacement = placementId; }
  std::unique_ptr<AdiveryBanner> CreateBanner(const std::string&, BannerSize, BannerPosition) override {
    return nullptr;
  }

  // The shown values stay empty until a show is asked for, so comparing them also proves that the
  // request got that far.
  std::string shownResponse, prepared, shownPlacement;
  TapsellShowHandlers tapsell;
  std::weak_ptr<AdiveryListener> listener;
};

// Calls the networks' handlers by hand, in both orders and with repeats. One counted result leaves
// three marks: a push event, the refilled tries and one step back from the offer.
TEST(AdAdmin, AResultIsCountedOnceWhateverTheNetworksReport) {
  struct Case {
    const char* label;
    const char* agency;
    std::vector<std::string> events;  // "rewarded", "closed", and for Adivery "closed+reward"
    bool counted;
  };
  const Case cases[] = {
      {"Tapsell: the reward, then the close", "Tapsell", {"rewarded", "closed"}, true},
      {"Tapsell: the close, then the reward", "Tapsell", {"closed", "rewarded"}, true},
      {"Tapsell: the reward twice", "Tapsell", {"rewarded", "rewarded", "closed"}, true},
      {"Tapsell: closed before the reward", "Tapsell", {"closed"}, false},
      {"Adivery: a rewarded close twice", "Adivery", {"closed+reward", "closed+reward"}, true},
      {"Adivery: closed before the reward", "Adivery", {"closed"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Filled in by the function passed to AdWorld while that is being constructed, and usable only
    // as long as w lives.
    ScriptedNetworks* net = nullptr;
    // Given a function, AdWorld builds no desktop networks, so no video plays by itself and only
    // the test reports results.
    AdWorld w(Settings(c.agency, AdOutcome::Fill, AdOutcome::Fill),
              [&](platform::GameObject& o) { net = &o.AddComponent<ScriptedNetworks>(); });
    w.Run(kNetworksReady);
    w.OpenVideoOffer();
    w.menu.menu->reqRewardVideo();
    // Adivery's show comes only after this delay; the extra frame makes sure the run has passed
    // it.
    w.Run(AdiveryHandler::kShowDelaySeconds + kDt);
    // Read after the request, so the handlers are given the id the adapter itself holds.
    const TapsellAd ad{TapsellManager::_RewardResponseid, "zone"};
    for (const std::string& event : c.events) {
      // agency is a plain character pointer; without the string, the comparison would be of
      // addresses instead of text.
      if (std::string(c.agency) == kTapsell) {
        ASSERT_EQ(net->shownResponse, "response-1");
        (event == "rewarded" ? net->tapsell.onRewarded : net->tapsell.onClosed)(ad);
      } else {
        ASSERT_EQ(net->shownPlacement, w.h.engine().FindComponent<AdiveryHandler>(names::object::Gamemanager)->Reward);
        // The locked pointer keeps the listener alive while it handles the close.
        auto listener = net->listener.lock();
        ASSERT_TRUE(listener);
        // Adivery tells of the reward and the close in one call, the flag being true for
        // "closed+reward", where Tapsell has a handler for each.
        listener->onRewardedAdClosed({net->shownPlacement, event == "closed+reward"});
      }
    }
    // Leaves time for the panels to ease out, including a further step back if a repeat had been
    // counted.
    w.Run(kAnim * 3);
    // Each counted result adds an entry, so the rows that repeat a reward must still give 1 and
    // not 2.
    EXPECT_EQ(w.push->events.size(), c.counted ? 1u : 0u);
    EXPECT_EQ(w.h.prefs().GetInt(names::pref::SinglePlayTry), c.counted ? 5 : 0);
    // A second count would go back once more: past the main panel, to the exit question.
    EXPECT_EQ(w.Stack(), c.counted ? std::vector<std::string>{} : std::vector<std::string>{"UI_PanelVideoforTry"});
    EXPECT_FALSE(w.Active("UI_PanelExit"));
    EXPECT_FALSE(w.Active("UI_Loading"));
  }
}

}  // namespace
}  // namespace wr::ads::testing
