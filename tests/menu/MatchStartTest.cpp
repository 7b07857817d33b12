// Starting matches from the main menu: entry fee, single-player tries and their refill,
// the server-time freshness rule, and the scene changes into the match scenes.

#include <gtest/gtest.h>

#include <chrono>

#include "match/SocketHandler.h"
#include "menu/MenuScene.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/NetHandler.h"
#include "net/News.h"
#include "net/userInfo.h"
#include "platform/InvariantDate.h"
#include "support/ScriptedTransport.h"

namespace wr::menu::testing {
namespace {

using namespace std::chrono_literals;

// The engine, preferences and profile stay put while Enter rebuilds the menu as often as a test
// asks. A test writes preferences before Enter, because the menu reads them as it comes up, and
// whatever is left on long-lived objects carries over into the next Enter.
class MatchStart : public ::testing::Test {
protected:
  void SetUp() override {
    transport.acceptConnect = false;  // the link never opens: requests are not sent
    platform::Engine& e = h.engine();
    RegisterMenuScene(e, o);
    for (const char* scene : {names::scene::Multiplayer, names::scene::Singleplayer, names::scene::Loading})
      e.RegisterScene(scene, [](platform::Engine&, auto&) {});
    e.RegisterTemplate(names::object::socket,
                       [this](platform::GameObject& g) { wr::testing::AddScriptedLink(g, transport); });
    // The long-lived profile, as the loading scene leaves it.
    platform::GameObject& gm = e.Instantiate(
        [](platform::GameObject& g) {
          auto& p = g.AddComponent<net::userInfo>();
          p.Gold = 100;
          // Entry fees by league index. League 2 costs 100, exactly the starting gold; index 3,
          // the single-player entry, costs nothing and is limited by tries instead.
          p.LeaguesEnteryGold = {10, 50, 100, 0};
          // A refill restores this number, which is where the expected 5s in the refill table come
          // from.
          p.SingleTryNumber = 5;
        },
        names::object::Gamemanager);
    e.DontDestroyOnLoad(gm);
    profile = gm.GetComponent<net::userInfo>();
  }
  // The scene builder refills o on each load, so m must be taken again here; a handler pointer
  // kept from an earlier Enter is stale.
  void Enter() {
    h.LoadScene(names::scene::MainMenu);
    h.Frame(kDt);
    m = o.menu;
  }
  // Runs 17 frames: 16 make up kAnim, and one more lets the step due at its end take effect.
  void Anim() { h.RunFor(kAnim + kDt, kDt); }
  // A negative age gives a time in the future: Ago(-2h) puts the server two hours ahead of the
  // device.
  std::string Ago(std::chrono::seconds s) const { return platform::FormatInvariant(h.engine().Now() - s); }
  std::string Ahead(std::chrono::seconds s) const { return platform::FormatInvariant(h.engine().Now() + s); }
  // Reads back which league the match link was asked to start. A result of 0 stands for no
  // request, so a request for league 0 could not be told apart; the tests therefore ask for 1, 2
  // or 3.
  int League() {
    int league = -1;
    h.engine().FindComponent<match::SocketHandler>(names::object::socket)->WithState([&](auto& s) {
      league = s.ActiveLeagueIndex;
    });
    return league;
  }
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (auto* p : m->OpenPanelStack) names.push_back(p->name());
    return names;
  }

  wr::testing::TransportScript transport;  // outlives the engine's link
  mutable wr::testing::EngineHarness h;
  MenuObjects o;
  MainMenuHandler* m = nullptr;
  net::userInfo* profile = nullptr;
};

TEST_F(MatchStart, TriesRefillAndLabelFollowTheClockRules) {
  struct Case {
    const char* name;
    std::optional<int> tries;
    std::optional<std::chrono::seconds> serverAgo;  // nullopt: "SeverTime" unreadable
    std::optional<std::chrono::seconds> lastAgo;    // nullopt: never entered
    int triesAfter;
    bool labelShown;
    const char* serverText = nullptr;  // stored as it stands instead of serverAgo
    const char* lastText = nullptr;    // stored as it stands instead of lastAgo
    const char* spentLine = nullptr;   // in the label's place at no tries; nullptr: hidden
  };
  const Case cases[] = {
      {"no tries stored", std::nullopt, 1h, 25h, 5, true},
      {"never entered", 2, 1h, std::nullopt, 5, true},
      {"a day passed, clock trusted", 2, 1h, 25h, 5, true},
      {"a day passed, clock untrusted", 2, 4h, 25h, 2, false},
      {"exactly 3 h and exactly 24 h", 2, 3h, 24h, 5, true},
      {"3 h and a second", 2, 3h + 1s, 24h, 2, false},
      {"a second short of 24 h", 2, 1h, 24h - 1s, 2, true},
      {"refill restores, never adds", 4, 1h, 30h, 5, true},
      {"no tries left, same day", 0, 1h, 2h, 0, false, nullptr, nullptr,
       "فرصت‌ها تمام شد؛ 22 ساعت دیگر دوباره پر می‌شود"},
      {"no tries left, 40 min to go", 0, 1h, 23h + 20min, 0, false, nullptr, nullptr,
       "فرصت‌ها تمام شد؛ 40 دقیقه دیگر دوباره پر می‌شود"},
      {"no tries left, 2 h 5 min to go", 0, 1h, 21h + 55min, 0, false, nullptr, nullptr,
       "فرصت‌ها تمام شد؛ 2 ساعت و 5 دقیقه دیگر دوباره پر می‌شود"},
      {"no tries left, clock untrusted: nothing promised", 0, 4h, 2h, 0, false},
      {"device clock behind the server", 2, -2h, 25h, 5, true},
      {"unreadable server time", 2, std::nullopt, 25h, 2, false},
      // Dates the clock cannot hold count as unreadable; centuries away are just far.
      {"server time in year 1", 2, {}, 25h, 2, false, "01/01/0001 00:00:00"},
      {"server time centuries ago", 2, {}, 25h, 2, false, "01/01/1700 00:00:00"},
      {"last entry in year 1", 2, 1h, {}, 2, true, nullptr, "01/01/0001 00:00:00"},
      {"last entry centuries ago", 2, 1h, {}, 5, true, nullptr, "01/01/1700 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.prefs().DeleteAll();
    if (c.tries) h.prefs().SetInt(names::pref::SinglePlayTry, *c.tries);
    h.prefs().SetString(names::pref::ServerTime, c.serverText  ? c.serverText
                                                 : c.serverAgo ? Ago(*c.serverAgo)
                                                               : "13/45/2024 99:00:00");
    if (c.lastText)
      h.prefs().SetString(names::pref::LastEnterSinglePlayTime, c.lastText);
    else if (c.lastAgo)
      h.prefs().SetString(names::pref::LastEnterSinglePlayTime, Ago(*c.lastAgo));
    Enter();
    EXPECT_EQ(h.prefs().GetInt(names::pref::SinglePlayTry), c.triesAfter);
    EXPECT_EQ(o["RtlText_Tries"]->activeSelf(), c.labelShown);
    if (c.labelShown) { EXPECT_EQ(o["TryNumber"]->text->text, std::to_string(c.triesAfter)); }
    EXPECT_EQ(o["RtlText_TriesSpent"]->activeSelf(), c.spentLine != nullptr);
    if (c.spentLine) { EXPECT_EQ(o["RtlText_TriesSpent"]->text->text, c.spentLine); }
    EXPECT_FALSE(o[names::object::UI_Loading]->activeSelf());
  }
}

TEST_F(MatchStart, TheSpentLineCountsDownByTheMinuteAndGoesWhenAVideoRefills) {
  h.prefs().SetInt(names::pref::SinglePlayTry, 0);
  h.prefs().SetString(names::pref::ServerTime, Ago(1h));
  h.prefs().SetString(names::pref::LastEnterSinglePlayTime, Ago(24h - 90s));
  Enter();
  platform::GameObject* spent = o["RtlText_TriesSpent"];
  EXPECT_EQ(spent->text->text, "فرصت‌ها تمام شد؛ 2 دقیقه دیگر دوباره پر می‌شود");
  h.RunFor(MainMenuHandler::kTriesSpentRefreshSeconds + kDt, 0.5);
  EXPECT_EQ(spent->text->text, "فرصت‌ها تمام شد؛ 1 دقیقه دیگر دوباره پر می‌شود");
  h.RunFor(MainMenuHandler::kTriesSpentRefreshSeconds + kDt, 0.5);
  // The refill comes at the menu's next opening, and the line says so.
  EXPECT_EQ(spent->text->text,
            "فرصت‌ها تمام شد؛ با ورود بعدی به منو دوباره پر می‌شود");
  // A rewarded video refills at once: the count is back, the line goes.
  h.prefs().SetInt(names::pref::SinglePlayTry, 5);
  m->SinglePlayTryText();
  EXPECT_FALSE(spent->activeSelf());
  EXPECT_TRUE(o["RtlText_Tries"]->activeSelf());
}

TEST_F(MatchStart, EntryFeeEqualToGoldIsEnough) {
  h.prefs().SetString(names::pref::ServerTime, Ago(1h));
  Enter();
  profile->Gold = 100;
  // Gold of 100 against a fee of 100 is the lowest amount that passes; a strict comparison would
  // open the no-coin panel instead.
  m->StartMatchReq(2);
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Matchmaking}));
  EXPECT_EQ(League(), 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m->MatchMakingPanels[i]->activeSelf(), i == 2) << i;
}

TEST_F(MatchStart, GoldBelowTheFeeOffersNothingButTheNoCoinPanel) {
  h.prefs().SetString(names::pref::ServerTime, Ago(1h));
  Enter();
  profile->Gold = 99;
  m->StartMatchReq(2);
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_PanelNoCoin}));
  EXPECT_EQ(League(), 0) << "no start request";
  for (auto* p : m->MatchMakingPanels) EXPECT_FALSE(p->activeSelf());
}

TEST_F(MatchStart, ALeagueRequestIsSentEvenWhileAPushIsInFlight) {
  h.prefs().SetString(names::pref::ServerTime, Ago(1h));
  Enter();
  m->OpenUI_Results();
  // The push of Results has closed the gate, so the matchmaking panel is dropped while the start
  // request still reaches the link. The fee of 50 is covered, which keeps the gold check out of
  // the way.
  m->StartMatchReq(1);
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Results}));
  EXPECT_EQ(League(), 1);
}

TEST_F(MatchStart, SinglePlayerNeedsTriesAndATrustedClock) {
  struct Case {
    const char* name;
    int tries;
    std::chrono::seconds serverAgo;
    const char* panel;
    int league;
  };
  const Case cases[] = {
      {"no tries: the video offer", 0, 1h, names::object::UI_PanelVideoforTry, 0},
      {"one try: the match", 1, 1h, names::object::UI_Matchmaking, 3},
      {"exactly 3 h: still trusted", 1, 3h, names::object::UI_Matchmaking, 3},
      {"stale server time", 1, 3h + 1s, names::object::UI_Panel_TimeError, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.prefs().DeleteAll();
    h.prefs().SetInt(names::pref::SinglePlayTry, c.tries);
    // A recent entry holds off the refill. Without this key Enter would raise the tries to 5 and
    // the no-tries row would start a match.
    h.prefs().SetString(names::pref::LastEnterSinglePlayTime, Ago(1h));
    h.prefs().SetString(names::pref::ServerTime, Ago(c.serverAgo));
    // The link survives scene loads, so league 3 from an earlier row would still be set in the
    // last row, which expects 0. Removing the link makes Enter build a new one.
    h.engine().Destroy(h.engine().Find(names::object::socket));
    Enter();
    m->StartMatchReq(3);
    Anim();
    EXPECT_EQ(Stack(), (std::vector<std::string>{c.panel}));
    EXPECT_EQ(League(), c.league);
    // The single-player waiting panel is on even in the rows where the start is refused, unlike a
    // refusal for lack of gold, which leaves all four off.
    EXPECT_TRUE(m->MatchMakingPanels[3]->activeSelf());
  }
}

// Without an ad coordinator the busy overlay must not wait 30 s for its watchdog.
TEST_F(MatchStart, AVideoAskedWithoutAnAdCoordinatorTakesTheOverlayDownAndSaysSo) {
  h.prefs().SetInt(names::pref::SinglePlayTry, 0);
  h.prefs().SetString(names::pref::LastEnterSinglePlayTime, Ago(1h));
  h.prefs().SetString(names::pref::ServerTime, Ago(1h));
  Enter();
  m->StartMatchReq(3);
  Anim();
  ASSERT_EQ(Stack(), (std::vector<std::string>{names::object::UI_PanelVideoforTry}));
  // No frame runs before the checks, so the overlay must be down and the notice up by the time
  // this call returns.
  m->reqRewardVideo();
  EXPECT_FALSE(o[names::object::UI_Loading]->activeSelf());
  EXPECT_TRUE(o["RtlText_NoVideo"]->activeSelf());
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_PanelVideoforTry}));  // the offer stays
  EXPECT_EQ(h.prefs().GetInt(names::pref::SinglePlayTry), 0);
}

TEST_F(MatchStart, ATryIsSpentWhenTheSinglePlayerSceneOpens) {
  h.prefs().SetInt(names::pref::SinglePlayTry, 1);
  h.prefs().SetString(names::pref::LastEnterSinglePlayTime, Ago(2h));
  h.prefs().SetString(names::pref::ServerTime, Ago(1h));
  Enter();
  m->StartMatchReq(3);
  EXPECT_EQ(h.prefs().GetInt(names::pref::SinglePlayTry), 1);
  m->OpenSingleplayer();
  EXPECT_EQ(h.prefs().GetInt(names::pref::SinglePlayTry), 0);
  const std::string entered = platform::FormatInvariant(h.engine().Now());
  EXPECT_EQ(h.prefs().GetString(names::pref::LastEnterSinglePlayTime), entered);
  h.RunFor(10 * kDt, kDt);
  m->OpenSingleplayer();  // a second "started" while the scene loads: one match, one try
  EXPECT_EQ(h.prefs().GetInt(names::pref::SinglePlayTry), 0);
  EXPECT_EQ(h.prefs().GetString(names::pref::LastEnterSinglePlayTime), entered);
  EXPECT_TRUE(o[names::object::UI_SceneChange]->activeSelf());
  EXPECT_TRUE(o["ExitAnim"]->activeSelf());
  h.RunFor(kAnim - 11 * kDt, kDt);
  EXPECT_EQ(h.engine().ActiveSceneName(), names::scene::MainMenu);
  h.RunFor(4 * kDt, kDt);
  EXPECT_EQ(h.engine().ActiveSceneName(), names::scene::Singleplayer);
}

TEST_F(MatchStart, TheSceneChangeWaitsRealTimeAndHappensOnce) {
  h.prefs().SetString(names::pref::ServerTime, Ago(1h));
  Enter();
  h.engine().SetTimeScale(0);  // game time stopped: the change still runs on real time
  m->OpenMultiPlayScene();
  m->OpenSingleplayer();  // a second change while one runs is ignored
  h.RunFor(kAnim + 4 * kDt, kDt);
  EXPECT_EQ(h.engine().ActiveSceneName(), names::scene::Multiplayer);
  // Another 32 frames, twice kAnim, give a wrongly queued second change time to show itself.
  h.RunFor(0.5, kDt);
  EXPECT_EQ(h.engine().ActiveSceneName(), names::scene::Multiplayer);
}

TEST_F(MatchStart, BackToLoadingLeavesNoLongLivedObject) {
  h.prefs().SetString(names::pref::ServerTime, Ago(1h));
  Enter();
  ASSERT_NE(h.engine().Find(names::object::socket), nullptr);
  m->OpenLoading();
  // The objects are gone as soon as OpenLoading returns, not after the transition, so profile must
  // not be read from here on.
  EXPECT_EQ(h.engine().Find(names::object::Gamemanager), nullptr);
  EXPECT_EQ(h.engine().Find(names::object::socket), nullptr);
  h.RunFor(kAnim + 4 * kDt, kDt);
  EXPECT_EQ(h.engine().ActiveSceneName(), names::scene::Loading);
  EXPECT_TRUE(h.engine().SurvivingRoots().empty());
}

TEST_F(MatchStart, TheMenuMakesTheMatchLinkOnlyWhenMissing) {
  h.prefs().SetString(names::pref::ServerTime, Ago(1h));
  Enter();
  platform::GameObject* first = h.engine().Find(names::object::socket);
  ASSERT_NE(first, nullptr);
  Enter();
  EXPECT_EQ(h.engine().Find(names::object::socket), first);
  int sockets = 0;
  // Find could return the first link while a duplicate of the same name sits beside it, so the
  // live ones are counted too.
  for (auto& r : h.engine().SurvivingRoots()) sockets += r->name() == names::object::socket && !r->Destroyed();
  EXPECT_EQ(sockets, 1);
}

TEST_F(MatchStart, RatingPromptOpensAtFiveMatchesThenEveryTenMore) {
  struct Case {
    const char* name;
    int played;
    std::optional<int> lastSeen;
    int rate;
    bool opens;
  };
  // With the last prompt at 5 matches, 14 played is a gap of 9 and stays closed, while 15 makes 10
  // and opens. A stored answer stops the prompt even at 50.
  const Case cases[] = {
      {"4 played", 4, std::nullopt, 0, false},         {"5 played", 5, std::nullopt, 0, true},
      {"9 after the last", 14, 5, 0, false},           {"10 after the last", 15, 5, 0, true},
      {"answered before", 50, std::nullopt, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.prefs().DeleteAll();
    h.prefs().SetString(names::pref::ServerTime, Ago(1h));
    if (c.lastSeen) h.prefs().SetInt(names::pref::LastSeenRatePanel, *c.lastSeen);
    h.prefs().SetInt(names::pref::Rate, c.rate);
    profile->win = c.played;
    profile->loss = 0;
    Enter();
    h.RunFor(1.0 + kAnim + 2 * kDt, kDt);
    EXPECT_EQ(o[names::object::UI_PanelRating]->activeSelf(), c.opens);
    if (c.opens) { EXPECT_EQ(h.prefs().GetInt(names::pref::LastSeenRatePanel), c.played); }
  }
}

TEST_F(MatchStart, NewsOpensOncePerIdAndIsNotOfferedAgainWhenAPushBlocksIt) {
  auto& news = h.engine().Find(names::object::Gamemanager)->AddComponent<net::News>();
  struct Case {
    const char* name;
    const char* id;
    const char* lastId;
    bool busy;
    bool opens;
    const char* lastAfter;
  };
  const Case cases[] = {
      {"no news loaded", "", "", false, false, ""},
      {"new id", "n7", "n6", false, true, "n7"},
      {"seen id", "n7", "n7", false, false, "n7"},
      {"push in flight at the check", "n8", "n7", true, false, "n8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.prefs().DeleteAll();
    h.prefs().SetString(names::pref::ServerTime, Ago(1h));
    if (*c.lastId) h.prefs().SetString(names::pref::NewsLastId, c.lastId);
    news.id = c.id;
    Enter();
    // Together with the frame in Enter this makes 127 frames, one short of two seconds, so a push
    // started next is still in flight when the news check falls due.
    h.RunFor(2.0 - 2 * kDt, kDt);
    if (c.busy) m->OpenUI_Results();
    h.RunFor(kAnim + 4 * kDt, kDt);
    EXPECT_EQ(o[names::object::UI_PanelNews]->activeSelf(), c.opens);
    // In the blocked row n8 is stored although nothing opened, so the next visit will treat it as
    // seen.
    EXPECT_EQ(h.prefs().GetString(names::pref::NewsLastId), c.lastAfter);
    if (c.opens) { EXPECT_FALSE(o[names::object::UI_Header]->activeSelf()) << "the news sends the header out"; }
  }
}

TEST_F(MatchStart, MenuRequestsGoToTheHttpClientWithTheBusyOverlay) {
  std::vector<std::string> sent;
  auto& api = h.engine()
                  .Find(names::object::Gamemanager)
                  ->AddComponent<net::NetHandler>(net::NetOptions{"https://g.test/", "", 1});
  // The sink must be set before Enter, because the menu sends two requests as it comes up. It
  // drops the completion, so no answer arrives to take the overlay down.
  api.SetRequestSink(
      [&sent](const net::HttpRequest& r, net::HttpCompletion) { sent.push_back(r.method + " " + r.url); });
  h.prefs().SetString(names::pref::ServerTime, Ago(1h));
  Enter();
  // The badge's count, and the gold as the server has it now.
  EXPECT_EQ(sent, (std::vector<std::string>{"GET https://g.test/api/match/history/notification",
                                            "GET https://g.test/api/account"}));
  sent.clear();
  m->reqLeaderBoard();
  EXPECT_TRUE(o[names::object::UI_Loading]->activeSelf());
  // Lowering the overlay by hand lets the next check show that HistoriReq raises it again.
  m->HideLoading();
  m->HistoriReq();
  EXPECT_TRUE(o[names::object::UI_Loading]->activeSelf());
  m->OpenUI_MatchNotification(2);
  EXPECT_EQ(sent, (std::vector<std::string>{"GET https://g.test/api/leaderboard/user-weekly/compound",
                                            "GET https://g.test/api/match/history", "GET https://g.test/api/account"}));
}

}  // namespace
}  // namespace wr::menu::testing
