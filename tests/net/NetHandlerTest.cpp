// NetHandler with its requests kept in memory: start-up timing and every answer handler,
// fed with status and body directly, on the virtual clock.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "NetFixture.h"
#include "TestTime.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/InvariantDate.h"
#include "platform/JsonText.h"
#include "platform/PreferenceStore.h"

using namespace wr;
using namespace wr::nettest;
namespace keys = wr::names::pref;
using namespace std::chrono_literals;

namespace {

// Gives each test a fresh world in the loading scene with the manager made but still disabled.
// Many tests never call Start() and drive the handler's methods directly, so no start-up request
// mixes with theirs. The handler pointer stays usable across Load(), since the manager is not part
// of a scene, but ends with the manager itself.
class NetHandlerTest : public ::testing::Test {
protected:
  NetWorld w;
  net::NetHandler* n = nullptr;
  void SetUp() override { n = &w.MakeGameManager(); }
  platform::PreferenceStore& prefs() { return w.h.prefs(); }
};

// ---- start-up ----

TEST_F(NetHandlerTest, WithoutTutorialFlagNothingIsBuiltOrSent) {
  w.Start();
  // Three seconds is well past the one-second launch delay, so an empty list means nothing was
  // going to be sent, not that the test looked too early.
  w.h.RunFor(3);
  EXPECT_EQ(n->client, nullptr);
  EXPECT_TRUE(w.sent.empty());
}

TEST_F(NetHandlerTest, UnreachableNetworkOpensOnlyTheNoConnectionPanel) {
  prefs().SetInt(keys::TutorialPassed, 1);
  // Reachability has to be set before Start(), because start-up makes its decision from it.
  w.h.device().reachability = platform::Reachability::NotReachable;
  w.Start();
  w.h.RunFor(3);
  EXPECT_EQ(w.loading()->panels.noConnection, 1);
  // The total over all panels is checked as well, so a second panel opened beside the expected one
  // would fail the test.
  EXPECT_EQ(w.loading()->panels.total(), 1);
  EXPECT_EQ(n->client, nullptr);
  EXPECT_TRUE(w.sent.empty());
}

// A stored token that cannot be opened is not "no account": no guest is registered over it
// and nothing is sent; the loading canvas asks the player. Once the player chose a new
// guest (the token set aside), a fresh start-up registers one.
TEST_F(NetHandlerTest, AStoredAccountThatCannotBeOpenedIsNotReplacedByAGuest) {
  prefs().SetInt(keys::TutorialPassed, 1);
  prefs().SetString(keys::Token, "t-old");
  w.h.prefs().MakeUnreadable(keys::Token);
  w.Start();
  w.h.RunFor(3);
  EXPECT_EQ(w.loading()->panels.savedAccount, 1);
  EXPECT_EQ(w.loading()->panels.total(), 1);
  EXPECT_EQ(n->client, nullptr);
  EXPECT_TRUE(w.sent.empty());

  w.h.prefs().SetAsideUnreadable();
  w.h.engine().Destroy(w.gm());
  w.h.Frame();
  w.MakeGameManager();
  w.Start();
  w.h.RunFor(1.1);
  w.Answer("POST api/launch", 200,
           R"({"time":"2024-05-07T13:04:09Z","maintenance":false,"outdated":false,"httpRetryLimit":2,"httpTimeout":5000})");
  EXPECT_EQ(w.Lines().back(), "POST api/register");
  EXPECT_EQ(w.h.prefs().SetAsideValues().at(keys::Token), "t-old") << "the old account is kept";
}

TEST_F(NetHandlerTest, LaunchIsSentOneSecondAfterStartUp) {
  prefs().SetInt(keys::TutorialPassed, 1);
  w.h.device().versionCode = 27;
  // An object with this name is planted beforehand so that its removal by start-up can be
  // observed.
  w.h.engine().Instantiate([](platform::GameObject&) {}, names::object::socket);
  w.Start();
  w.h.Frame();  // start-up runs on this frame
  EXPECT_EQ(w.h.engine().Find(names::object::socket), nullptr);
  ASSERT_NE(n->client, nullptr);
  EXPECT_EQ(n->client->timeout(), 5000ms);
  EXPECT_EQ(n->client->retryLimit(), 2);
  // No token is stored in this test, so the new client must carry no Authorization header.
  EXPECT_TRUE(n->client->defaultHeaders().empty());
  EXPECT_TRUE(w.h.engine().screen().keepAwake);
  EXPECT_EQ(w.h.engine().screen().targetFrameRate, 300);
  // The two runs bracket the delay: nothing at 0.95 s after start-up, the request by 1.05 s.
  w.h.RunFor(0.95);
  EXPECT_TRUE(w.sent.empty());
  w.h.RunFor(0.1);
  ASSERT_EQ(w.Lines(), std::vector<std::string>{"POST api/launch"});
  EXPECT_EQ(w.sent[0].request.body, R"({"version":27})");
  EXPECT_EQ(w.sent[0].request.contentType, "application/json; charset=utf-8");
}

TEST_F(NetHandlerTest, ClockOffsetSubtractsTheWholeRequestTime) {
  n->launch();
  w.h.RunFor(2.0);  // two seconds between sending and handling
  // The server is put 10 s ahead of the local clock. Taking off the 2 s the request took leaves an
  // offset of about 8; cutting to whole seconds can shift that by less than one second, which is
  // the slack the check against 8.0 allows.
  const auto server = WholeSeconds(w.h.engine().Now()) + std::chrono::seconds(10);
  // No frame runs between this line and the answer, so the handler sees the same virtual time that
  // the expected value was computed from.
  const auto expected = std::chrono::duration<double>(server - w.h.engine().Now()).count() - 2.0;
  w.Answer("POST api/launch", 200, R"({"time":")" + IsoUtc(server) + R"(","maintenance":true,"outdated":false})");
  EXPECT_NEAR(prefs().GetFloat(keys::ClockOffset), expected, 0.01);
  EXPECT_NEAR(expected, 8.0, 1.0);
  EXPECT_EQ(prefs().GetString(keys::ServerTime), platform::FormatInvariant(server));
  EXPECT_EQ(w.loading()->panels.serverDown, 1);
}

// Centuries between the server's clock and the local one exceed the nanosecond clock's
// span as a difference; the offset is still the plain difference in seconds.
TEST_F(NetHandlerTest, ClockOffsetOfCenturiesIsStoredAsSeconds) {
  n->launch();
  const auto server = std::chrono::sys_days{std::chrono::year{1700} / 1 / 1};
  // The year 1700 fits the clock, but a nanosecond difference tops out near 292 years. Flooring
  // the local time to seconds first makes the subtraction run in seconds, where it cannot
  // overflow.
  const double expected =
      std::chrono::duration<double>(server - std::chrono::floor<std::chrono::seconds>(w.h.engine().Now())).count();
  w.Answer("POST api/launch", 200, R"({"time":"1700-01-01T00:00:00Z","maintenance":true,"outdated":false})");
  // The tolerance is relative because single precision resolves only steps of about a thousand
  // seconds at this size; a fixed tolerance of 0.01 could not hold.
  EXPECT_NEAR(prefs().GetFloat(keys::ClockOffset), expected, std::abs(expected) * 1e-6);
  EXPECT_EQ(w.loading()->panels.serverDown, 1);
}

// ---- error routing ----

TEST_F(NetHandlerTest, ErrorConnectionOpensThePanelOfTheActiveScene) {
  struct Row {
    const char* scene;
    const char* canvas;
  };
  for (Row row :
       {Row{names::scene::Loading, names::object::Canvas_Loading},
        Row{names::scene::MainMenu, names::object::Canvas_MainMenu},
        Row{names::scene::Multiplayer, names::object::Canvas_Multiplayer},
        Row{names::scene::Singleplayer, names::object::Canvas_Singleplayer}, Row{names::scene::Tutorial, nullptr}}) {
    SCOPED_TRACE(row.scene);
    // Loading again gives each row a new canvas whose counters start at zero, so exactly one
    // opening is expected per row.
    w.Load(row.scene);
    n->OpenErrorconnection();
    if (!row.canvas) continue;  // nothing to open, nothing to crash
    // The lookup goes through the shared interface, but the counters live in the concrete doubles.
    // The casts below pick out whichever double this scene uses; if none matched, the count would
    // stay 0 and fail.
    auto* panels = w.h.engine().FindComponent<net::ErrorPanels>(row.canvas);
    ASSERT_NE(panels, nullptr);
    int opened = 0;
    if (auto* l = dynamic_cast<FakeLoadingCanvas*>(panels)) opened = l->panels.generalError;
    if (auto* m = dynamic_cast<FakeMainMenu*>(panels)) opened = m->panels.generalError;
    if (auto* c = dynamic_cast<FakeMatchCanvas*>(panels)) opened = c->panels.generalError;
    EXPECT_EQ(opened, 1);
  }
}

TEST_F(NetHandlerTest, ChangeSceneWaitsRealTimeAlsoWhenTimeIsStopped) {
  // With the scale at zero, a wait measured in scaled game time would never end, so reaching the
  // menu proves that the sequence counts real time.
  w.h.engine().SetTimeScale(0);
  n->StartSequence(n->ChangeScene(names::scene::MainMenu));
  // The scene must still be the old one after 0.15 s and the new one by 0.25 s.
  w.h.RunFor(0.15);
  EXPECT_EQ(w.h.engine().ActiveSceneName(), names::scene::Loading);
  w.h.RunFor(0.1);
  EXPECT_EQ(w.h.engine().ActiveSceneName(), names::scene::MainMenu);
}

// ---- account ----

constexpr char kProfile[] =
    R"({"id":"u-17","name":"Sara","gold":"340","tag":1295,"level":4,"mwin":"9","mloss":3,"avatar":5,"email":"s@x.ir","xp":77})";

TEST_F(NetHandlerTest, RegistrationStoresTheTokenRebuildsTheClientAndLoadsTheProfile) {
  // Start() has not run, so this call is what creates the client that the next line changes.
  n->SetHttpeClient();
  // The odd timeout marks the old client. Finding 5000 ms again after registration shows that the
  // client was built anew, not merely given another header.
  n->client->SetTimeout(900ms);
  n->RegisterGuest();
  ASSERT_EQ(w.Lines(), std::vector<std::string>{"POST api/register"});
  EXPECT_EQ(w.sent[0].request.body, "");
  EXPECT_EQ(w.sent[0].request.contentType, "text/plain; charset=utf-8");
  w.Answer("POST api/register", 201, R"({"id_token":"tok-abc-123"})");
  EXPECT_EQ(prefs().GetString(keys::Token), "tok-abc-123");
  EXPECT_EQ(w.profile().Token, "tok-abc-123");
  EXPECT_EQ(n->client->defaultHeaders().at("Authorization"), "Bearer tok-abc-123");
  EXPECT_EQ(n->client->timeout(), 5000ms);
  EXPECT_EQ(n->client->retryLimit(), 2);
  EXPECT_EQ(w.Lines().back(), "GET api/account");
}

TEST_F(NetHandlerTest, RegistrationCountsOnlyA201) {
  for (int status : {200, 400, 408, 500}) {
    SCOPED_TRACE(status);
    n->RegisterGuest();
    // The body holds a valid token each time, so the status alone decides. Even 200 is refused,
    // and each refusal opens the general error panel.
    w.Answer("POST api/register", status, R"({"id_token":"tok-abc-123"})");
    EXPECT_FALSE(prefs().HasKey(keys::Token));
  }
  EXPECT_EQ(w.loading()->panels.generalError, 4);
  // Four registrations and nothing more: a refused one is not followed by a profile request.
  EXPECT_EQ(w.sent.size(), 4u);
}

TEST_F(NetHandlerTest, ProfileInLoadingFillsTheProfileAndSendsTheRestOfStartUp) {
  n->GetUserInfo();
  w.Answer("GET api/account", 200, kProfile);
  auto& u = w.profile();
  EXPECT_EQ(u.Id, "u-17");
  EXPECT_EQ(u.Displayname, "Sara");
  // The answer carries gold and mwin as strings but level and mloss as numbers; both forms have to
  // end up as integers.
  EXPECT_EQ(u.Gold, 340);
  // The numeric tag is shown in base 36 with capital letters: 1295 is 35 * 36 + 35, and digit 35
  // is Z, which gives "ZZ".
  EXPECT_EQ(u.FriendCode, "ZZ");
  EXPECT_EQ(u.level, 4);
  EXPECT_EQ(u.win, 9);
  EXPECT_EQ(u.loss, 3);
  EXPECT_EQ(u.Avatar, 5);
  EXPECT_EQ(u.Email, "s@x.ir");
  EXPECT_EQ(u.xp, 77);
  // This key receives the account id, not the visible name, which has its own DisplayName key.
  EXPECT_EQ(prefs().GetString(keys::Username), "u-17");
  EXPECT_EQ(prefs().GetString(keys::Tag), "ZZ");
  EXPECT_EQ(prefs().GetInt(keys::Gold), 340);
  // In the loading scene, one profile answer sets off these three requests in this order. The
  // settings request matters most for progress, since its answer is what leads to the main menu.
  EXPECT_EQ(w.Lines(), (std::vector<std::string>{"GET api/account", "POST api/assets/list", "GET api/news/current",
                                                 "POST api/settings/list"}));
  EXPECT_EQ(w.sent[1].request.body, "[1]");
  EXPECT_EQ(
      w.sent[3].request.body,
      R"({"ids":["match.prize.winner.grail","match.prize.winner.gold","match.entry.gold","match.duration.seconds","xp.formula.x","xp.formula.y","match.hint.cost.gold","leaderboard.user.weekly.prize.gold","adtimer","singleplaycount"]})");
}

TEST_F(NetHandlerTest, ProfileRefreshDependsOnTheSceneWhenTheAnswerArrives) {
  struct Row {
    const char* scene;
    const char* canvas;
    int headerTexts;
    int headerGold;
  };
  for (Row row : {Row{names::scene::MainMenu, names::object::Canvas_MainMenu, 1, 0},
                  Row{names::scene::Singleplayer, names::object::Canvas_Singleplayer, 0, 1},
                  Row{names::scene::Multiplayer, names::object::Canvas_Multiplayer, 0, 0}}) {
    SCOPED_TRACE(row.scene);
    w.Load(row.scene);
    // Earlier rows' requests are dropped so that the size check below counts this row alone.
    w.sent.clear();
    n->GetUserInfo();
    w.Answer("GET api/account", 200, kProfile);
    EXPECT_EQ(w.sent.size(), 1u);  // no start-up requests outside the loading scene
    int texts = 0, gold = 0;
    // The lookups return null where the scene lacks that double, which leaves the count at 0. The
    // multiplayer row expects no header refresh at all, although the profile itself is still
    // updated.
    if (auto* m = w.menu()) texts = m->header.texts;
    if (auto* c = w.match(row.canvas)) gold = c->header.gold;
    EXPECT_EQ(texts, row.headerTexts);
    EXPECT_EQ(gold, row.headerGold);
    EXPECT_EQ(w.profile().Gold, 340);
  }
}

TEST_F(NetHandlerTest, ProfileWithoutOptionalKeysKeepsThoseFields) {
  auto& u = w.profile();
  // Avatar, email and xp are given values beforehand so that a reset to a default would be noticed
  // when their keys are absent.
  u.Avatar = 7;
  u.Email = "old@x";
  u.xp = 12;
  n->GetUserInfo();
  w.Answer("GET api/account", 200, R"({"id":"u","name":"N","gold":1,"tag":0,"level":1,"mwin":0,"mloss":0})");
  EXPECT_EQ(u.Avatar, 7);
  EXPECT_EQ(u.Email, "old@x");
  EXPECT_EQ(u.xp, 12);
  // Zero is the edge case of the base 36 conversion: it must give one digit, not an empty string.
  EXPECT_EQ(u.FriendCode, "0");
}

TEST_F(NetHandlerTest, RenameChangesTheProfileNowAndTheStoredNameLater) {
  w.Load(names::scene::MainMenu);
  prefs().SetString(keys::DisplayName, "Old");
  w.profile().Displayname = "Old";
  n->SetUserDisplayName("نام تازه");
  EXPECT_EQ(w.sent.back().request.body, R"({"name":"نام تازه"})");
  w.Answer("POST api/account", 200, "");
  EXPECT_EQ(w.profile().Displayname, "نام تازه");
  // A successful rename updates the profile in memory but leaves the preference alone; the stored
  // name changes when a later profile answer is handled.
  EXPECT_EQ(prefs().GetString(keys::DisplayName), "Old");
  EXPECT_EQ(w.menu()->stats.refreshed, 1);
  EXPECT_EQ(w.menu()->loadingHidden, 1);

  n->SetUserDisplayName("Other");
  w.Answer("POST api/account", 500, "");
  // After a failed rename the last accepted name stays, so the profile is not changed ahead of the
  // server's answer.
  EXPECT_EQ(w.profile().Displayname, "نام تازه");
  EXPECT_EQ(w.menu()->panels.generalError, 1);
}

// Refused on the device, not by the network: the rename panel says why, and no
// connection-error panel claims the network failed.
TEST_F(NetHandlerTest, ANameWithADirectionControlOrNothingVisibleIsNotSentAndTheRenamePanelSaysWhy) {
  w.Load("MainMenu");
  w.profile().Displayname = "Old";
  std::vector<std::string> refused;
  for (const char* name : {"Sara\u200F", "\u3164\u200B"}) {
    n->SetUserDisplayName(name);
    refused.push_back(name);
    EXPECT_TRUE(w.sent.empty()) << name;
    EXPECT_EQ(w.menu()->stats.refusedNames, refused) << name;
    EXPECT_EQ(w.menu()->loadingHidden, static_cast<int>(refused.size())) << name;
  }
  EXPECT_EQ(w.menu()->panels.generalError, 0);
  EXPECT_EQ(w.profile().Displayname, "Old");
}

TEST_F(NetHandlerTest, GoogleAnswerIsTakenWhateverItsStatus) {
  w.Load(names::scene::MainMenu);
  n->SetRegisterGmail("code-1");
  EXPECT_EQ(w.sent.back().request.body, R"({"authCode":"code-1"})");
  w.Answer("POST api/google-authenticate", 400, R"({"id_token":"google-token"})");
  EXPECT_EQ(prefs().GetString(keys::Token), "google-token");
  EXPECT_EQ(w.menu()->loadingOpened, 1);

  // A code the server refuses changes nothing, and the player is told the link did not work.
  n->SetRegisterGmail("code-2");
  w.Answer("POST api/google-authenticate", 400, R"({"error":"bad code"})");
  EXPECT_EQ(prefs().GetString(keys::Token), "google-token");
  EXPECT_EQ(w.menu()->loadingOpened, 1);
  EXPECT_EQ(w.menu()->linkRefused, 1);
  EXPECT_EQ(w.menu()->panels.total(), 0) << "not a connection error";
}

// ---- settings ----

constexpr char kSettings[] = R"([
  {"id":"match.prize.winner.grail","value":"[1,2,3,0]"},
  {"id":"match.prize.winner.gold","value":"[20,100,200,0]"},
  {"id":"match.entry.gold","value":"[10,50,100,0]"},
  {"id":"match.duration.seconds","value":"[180,150,120,300]"},
  {"id":"xp.formula.x","value":"50"},
  {"id":"xp.formula.y","value":100},
  {"id":"match.hint.cost.gold","value":"[[5,10,20],[10,20,40],[20,40,80],[5,10,20,99]]"},
  {"id":"leaderboard.user.weekly.prize.gold","value":"[500,300,100]"},
  {"id":"unknown.setting","value":"[1,2]"},
  {"id":"adtimer","value":"120"},
  {"id":"singleplaycount","value":"3"}
])";

TEST_F(NetHandlerTest, SettingsFillTheProfileAndMoveToTheMainMenu) {
  n->SetLeaugeInfo();
  auto& u = w.profile();
  // Five old values against four new ones: the result must have four, which shows that the list is
  // replaced, not overwritten in place or appended to.
  u.LeaguesEnteryGold = {1, 2, 3, 4, 5};
  // The list includes an unknown id that has no value. It must be skipped without ending the read,
  // since the two entries after it are checked below.
  w.Answer("POST api/settings/list", 200, kSettings);
  EXPECT_EQ(u.LeaguesGrail, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(u.LeaguesWinnerGold, (std::vector<int>{20, 100, 200, 0}));
  EXPECT_EQ(u.LeaguesEnteryGold, (std::vector<int>{10, 50, 100, 0}));
  EXPECT_EQ(u.LeaguesTime, (std::vector<int>{180, 150, 120, 300}));
  EXPECT_EQ(u.formulaX, 50);
  EXPECT_EQ(u.formulaY, 100);
  // The fourth price row arrives as [5,10,20,99]; its first three numbers are kept and the extra
  // one is dropped.
  EXPECT_EQ(u.HintCost, (std::vector<std::vector<int>>{{5, 10, 20}, {10, 20, 40}, {20, 40, 80}, {5, 10, 20}}));
  EXPECT_EQ(u.weeklyChampions, (std::vector<int>{500, 300, 100}));
  EXPECT_EQ(u.adtimer, 120);
  EXPECT_EQ(u.SingleTryNumber, 3);
  // The move to the menu uses the same short wait as ChangeScene, so the loading scene is still
  // active at 0.15 s and gone by 0.25 s.
  w.h.RunFor(0.15);
  EXPECT_EQ(w.h.engine().ActiveSceneName(), names::scene::Loading);
  w.h.RunFor(0.1);
  EXPECT_EQ(w.h.engine().ActiveSceneName(), names::scene::MainMenu);
  EXPECT_EQ(w.loading(), nullptr);
}

TEST_F(NetHandlerTest, SettingsWithoutAdtimerLeaveIt) {
  w.profile().adtimer = 45;
  n->SetLeaugeInfo();
  // A setting absent from the list is no error and keeps its old value. That differs from an entry
  // that is present but has no value, which ends the read.
  w.Answer("POST api/settings/list", 200, R"([{"id":"singleplaycount","value":2}])");
  EXPECT_EQ(w.profile().adtimer, 45);
  EXPECT_EQ(w.profile().SingleTryNumber, 2);
}

TEST(NetHandlerAnswers, UnreadableSettingsOpenTheGeneralErrorInsteadOfStalling) {
  struct Row {
    const char* label;
    int status;
    const char* body;
    bool listsEmptied;
    int formulaX;
  };
  const Row rows[] = {
      {"status 500", 500, kSettings, false, 0},
      {"no answer", 408, "", false, 0},
      {"an object, not a list", 200, R"({"id":"adtimer","value":1})", true, 0},
      {"not JSON", 200, "oops", true, 0},
      {"entry without value", 200,
       R"([{"id":"xp.formula.x","value":7},{"id":"adtimer"},{"id":"xp.formula.y","value":1}])", true, 7},
      {"value does not convert", 200, R"([{"id":"xp.formula.x","value":7},{"id":"match.entry.gold","value":"[1,x]"}])",
       true, 7},
      {"short price triple", 200,
       R"([{"id":"xp.formula.x","value":7},{"id":"match.hint.cost.gold","value":"[[1,2]]"}])", true, 7},
      {"entry without id", 200, R"([{"id":"xp.formula.x","value":7},{"value":3}])", true, 7},
      {"unknown entry without value", 200,
       R"([{"id":"xp.formula.x","value":7},{"id":"unknown.setting"},{"id":"xp.formula.y","value":1}])", true, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    NetWorld world;
    auto& net = world.MakeGameManager();
    world.profile().LeaguesTime = {9, 9};
    net.SetLeaugeInfo();
    world.Answer("POST api/settings/list", row.status, row.body);
    EXPECT_EQ(world.profile().LeaguesTime.empty(), row.listsEmptied);
    EXPECT_EQ(world.profile().formulaX, row.formulaX);
    EXPECT_EQ(world.loading()->panels.generalError, 1);
    world.h.RunFor(0.5);
    EXPECT_EQ(world.h.engine().ActiveSceneName(), names::scene::Loading);
  }
}

// ---- records ----

TEST_F(NetHandlerTest, OtherProfileIdIsOnePathSegment) {
  struct Row {
    const char* id;
    const char* line;
  };
  // Letters, digits, "-", "_" and "~" pass through, while "/", "?" and "#" are escaped so that an
  // id cannot add segments, a query or a fragment. Dots are escaped too, because a bare ".." could
  // be resolved as a step up the path. Other text is escaped per UTF-8 byte: the first letter of
  // the last id becomes %D9%86.
  for (Row row : {Row{"42", "GET api/users/42"}, Row{"a-b_c~9", "GET api/users/a-b_c~9"},
                  Row{"../account?x=1#f", "GET api/users/%2E%2E%2Faccount%3Fx%3D1%23f"},
                  Row{"نام", "GET api/users/%D9%86%D8%A7%D9%85"}}) {
    SCOPED_TRACE(row.id);
    w.sent.clear();
    n->GetOtheruserProfile(row.id);
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(w.sent[0].Line(), row.line);
    EXPECT_EQ(w.sent[0].request.body, "");
  }
}

TEST_F(NetHandlerTest, OtherProfileGoesToTheStatsScreen) {
  w.Load(names::scene::MainMenu);
  n->GetOtheruserProfile("7");
  w.Answer("GET api/users/7", 200, R"({"mloss":2,"mwin":"5","name":"Ali","level":3})");
  ASSERT_EQ(w.menu()->other.shown.size(), 1u);
  auto& s = w.menu()->other.shown[0];
  // The answer has no avatar key, and 0 stands in for it; the keys' order and the string form of
  // mwin make no difference.
  EXPECT_EQ(s.avatar, 0);
  EXPECT_EQ(s.loss, 2);
  EXPECT_EQ(s.win, 5);
  EXPECT_EQ(s.name, "Ali");
  EXPECT_EQ(s.level, 3);
  EXPECT_EQ(w.menu()->otherStatsOpened, 1);
}

TEST_F(NetHandlerTest, WeeklyBoardWithNullAvatarsAndNoOwnStanding) {
  w.Load(names::scene::MainMenu);
  auto& u = w.profile();
  u.Id = "me-1";
  u.Avatar = 4;
  u.Displayname = "Me";
  u.level = 6;
  n->Bestuserweekly();
  // Each row is read by position: id, avatar, name, level, score. A null avatar becomes 0, and a
  // level or avatar may come as a string. The score is kept as text, so 99.5 stays "99.5" without
  // rounding.
  w.Answer("GET api/leaderboard/user-weekly/compound", 200,
           R"({"board":[["a",null,"A",3,120],["b",2,"B","4",99.5],["c","7","C",5,"80"]]})");
  auto* boards = w.gm()->GetComponent<net::leaderboards>();
  ASSERT_EQ(boards->BestuserweeklyList.size(), 3u);
  EXPECT_EQ(boards->BestuserweeklyList[0].avatar, 0);
  EXPECT_EQ(boards->BestuserweeklyList[0].score, "120");
  EXPECT_EQ(boards->BestuserweeklyList[1].avatar, 2);
  EXPECT_EQ(boards->BestuserweeklyList[1].Level, 4);
  EXPECT_EQ(boards->BestuserweeklyList[1].score, "99.5");
  EXPECT_EQ(boards->BestuserweeklyList[2].avatar, 7);
  // Without a "me" entry the player's own standing is put together from the profile, with score
  // "0" and rank 0, so those profile fields had to be filled before the answer.
  EXPECT_EQ(boards->PlayerWeeklyScore.Userid, "me-1");
  EXPECT_EQ(boards->PlayerWeeklyScore.avatar, 4);
  EXPECT_EQ(boards->PlayerWeeklyScore.username, "Me");
  EXPECT_EQ(boards->PlayerWeeklyScore.Level, 6);
  EXPECT_EQ(boards->PlayerWeeklyScore.score, "0");
  EXPECT_EQ(boards->PlayerWeeklyScore.Rank, 0);
  // The argument tells the screen which board to show: 1 for the weekly board here, 0 for the
  // all-time one in the next test.
  EXPECT_EQ(w.menu()->leaderboardsOpened, std::vector<int>{1});
}

TEST_F(NetHandlerTest, AllTimeBoardWithOwnStandingAndNullAvatar) {
  w.Load(names::scene::MainMenu);
  n->BestAllUser();
  // The own standing has the same five positions as a board row plus the rank as a sixth, here 12.
  // The answer has no "board" key, which gives an empty list and still opens the screen.
  w.Answer("GET api/leaderboard/user-total/compound", 200, R"({"me":["me-1",null,"Me",6,"55",12]})");
  auto* boards = w.gm()->GetComponent<net::leaderboards>();
  EXPECT_TRUE(boards->BestAllUserList.empty());
  EXPECT_EQ(boards->PlayerAllScore.avatar, 0);
  EXPECT_EQ(boards->PlayerAllScore.Rank, 12);
  EXPECT_EQ(boards->PlayerAllScore.score, "55");
  EXPECT_EQ(w.menu()->leaderboardsOpened, std::vector<int>{0});
}

TEST_F(NetHandlerTest, FailedOrBrokenBoardsKeepWhatWasThere) {
  w.Load(names::scene::MainMenu);
  auto* boards = w.gm()->GetComponent<net::leaderboards>();
  // Two blank entries stand for an older board, so that keeping it and clearing it give different
  // sizes.
  boards->BestuserweeklyList.resize(2);
  n->Bestuserweekly();
  w.Answer("GET api/leaderboard/user-weekly/compound", 500, "{}");
  EXPECT_EQ(boards->BestuserweeklyList.size(), 2u);
  EXPECT_EQ(w.menu()->panels.generalError, 1);
  n->Bestuserweekly();  // abandoned at the second row: the first stands, the screen stays shut
  w.Answer("GET api/leaderboard/user-weekly/compound", 200, R"({"board":[["a",1,"A",3,1],["b",1,"B","x",1]]})");
  // The level "x" ends the read at the second row. A size of 1, not 3, shows that the old entries
  // were cleared before the new rows were added.
  EXPECT_EQ(boards->BestuserweeklyList.size(), 1u);
  EXPECT_TRUE(w.menu()->leaderboardsOpened.empty());
}

TEST_F(NetHandlerTest, HistoryFillsTheListOpensItAndClearsTheBadge) {
  w.Load(names::scene::MainMenu);
  n->History();
  // Rows are positional: opponent id, name, avatar, level, answer, outcome. Avatar and level are
  // kept as text here, so a null avatar becomes "0" and a numeric 3 becomes "3".
  w.Answer("GET api/match/history", 200,
           R"([["u1","Ali",null,3,"سلام","victory"],["u2","Sara",4,"7","کتاب","defeat"]])");
  auto& list = w.gm()->GetComponent<net::HistoryLists>()->histories;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].OpponentAvatar, "0");
  EXPECT_EQ(list[0].level, "3");
  EXPECT_EQ(list[0].matchAnswer, "سلام");
  EXPECT_EQ(list[0].matchStatus, "victory");
  EXPECT_EQ(list[1].OpponentAvatar, "4");
  EXPECT_EQ(w.menu()->resultsOpened, 1);
  EXPECT_EQ(w.menu()->loadingHidden, 1);
  // The clear request follows by itself once the list has been handled; the test has to answer it
  // before checking that the badge was set to zero.
  EXPECT_EQ(w.Lines().back(), "GET api/match/history/notification/clear");
  w.Answer("GET api/match/history/notification/clear", 200, "");
  EXPECT_EQ(w.menu()->badge, std::vector<int>{0});
}

TEST_F(NetHandlerTest, EmptyHistoryStillOpensAndClears) {
  w.Load(names::scene::MainMenu);
  auto& list = w.gm()->GetComponent<net::HistoryLists>()->histories;
  list.resize(3);
  n->History();
  // An empty body with status 200 counts as a history without entries, not as a failure, so the
  // three stale rows must go and the badge is still cleared.
  w.Answer("GET api/match/history", 200, "");
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(w.menu()->resultsOpened, 1);
  EXPECT_EQ(w.Lines().back(), "GET api/match/history/notification/clear");
}

TEST_F(NetHandlerTest, NotificationCountIsABareNumber) {
  w.Load(names::scene::MainMenu);
  struct Row {
    const char* label;
    int status;
    const char* body;
    std::vector<int> badge;
    int errors;
  };
  // Surrounding blanks are tolerated, and 201 counts as success like 200. A successful answer that
  // is not a number leaves the badge alone and opens no panel; the failed status opens the panel
  // even though its body is a readable 3.
  const Row rows[] = {
      {"three", 200, "3", {3}, 0}, {"blanks around", 200, " 7\n", {7}, 0}, {"zero", 201, "0", {0}, 0},
      {"empty", 200, "", {}, 0},   {"a word", 200, "three", {}, 0},        {"JSON object", 200, R"({"n":3})", {}, 0},
      {"failed", 500, "3", {}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // All rows share one loaded menu, so its recorded badge values and panel counts are reset
    // before each.
    w.menu()->badge.clear();
    w.menu()->panels = {};
    n->NotifHistory();
    w.Answer("GET api/match/history/notification", row.status, row.body);
    EXPECT_EQ(w.menu()->badge, row.badge);
    EXPECT_EQ(w.menu()->panels.generalError, row.errors);
  }
}

TEST_F(NetHandlerTest, NewsWithAndWithoutLinkAndFailed) {
  auto* news = w.gm()->GetComponent<net::News>();
  n->GetNews();
  w.Answer("GET api/news/current", 200, R"({"id":"n1","body":"خبر","link":"https://example.org/a"})");
  EXPECT_EQ(news->id, "n1");
  EXPECT_EQ(news->Body, "خبر");
  EXPECT_EQ(news->Link, "https://example.org/a");
  n->GetNews();
  w.Answer("GET api/news/current", 200, R"({"id":"n2","body":"دوم"})");
  EXPECT_EQ(news->id, "n2");
  // A news item without a link leaves the previous link in place, so the text can be from n2 while
  // the link is still the one from n1.
  EXPECT_EQ(news->Link, "https://example.org/a");
  n->GetNews();
  w.Answer("GET api/news/current", 500, R"({"id":"n3","body":"x"})");
  EXPECT_EQ(news->id, "n2");
  // A failed news request changes nothing and stays silent, unlike the catalogue and settings
  // requests, which open the general error.
  EXPECT_EQ(w.loading()->panels.total(), 0);
}

// ---- avatar catalogue ----

TEST_F(NetHandlerTest, CatalogueAnswerUpdatesEntriesUntilABadPrice) {
  auto* cat = w.gm()->GetComponent<net::AvatarsStatus>();
  ASSERT_EQ(cat->avatars.size(), 9u);
  EXPECT_EQ(cat->avatars[3].avatarsprite, "avatar_3");
  n->AvatarList();
  // Entries are matched by id, and the price is the number after the dot: "g.150" gives 150, and
  // "gold.0" gives 0, which also marks the avatar as free. "400" has no dot and ends the read, so
  // entry 5 behind it never receives its 9.
  w.Answer(
      "POST api/assets/list", 200,
      R"([{"id":3,"price":"gold.0"},{"id":2,"unlock":"True","price":"g.150"},{"id":4,"price":"400"},{"id":5,"price":"g.9"}])");
  EXPECT_TRUE(cat->avatars[3].Free);
  EXPECT_FALSE(cat->avatars[3].Unlock);
  EXPECT_EQ(cat->avatars[3].value, 0);
  EXPECT_TRUE(cat->avatars[2].Unlock);
  EXPECT_EQ(cat->avatars[2].value, 150);
  EXPECT_EQ(cat->avatars[5].value, 0);  // after the entry without "."
  n->AvatarList();
  w.Answer("POST api/assets/list", 200, R"([{"id":3,"price":"g.80"}])");
  // The new price of 80 is stored, yet the free mark from the earlier answer stays: a later
  // non-zero price does not take it back.
  EXPECT_TRUE(cat->avatars[3].Free);
  EXPECT_EQ(cat->avatars[3].value, 80);
  n->AvatarList();
  w.Answer("POST api/assets/list", 500, "");
  EXPECT_EQ(w.loading()->panels.generalError, 1);
}

// ---- the completion queue ----

TEST_F(NetHandlerTest, CompletionsRunInTheAfterFramePhaseAndNotAfterDestruction) {
  // The handler must be enabled for its frame work to run; without that, queued completions would
  // never be drained.
  w.Start();  // without the tutorial flag: no start-up, but answers are drained
  w.h.Frame();
  n->SetHttpeClient();
  auto client = n->client;
  ASSERT_NE(client, nullptr);
  int ran = 0;
  client->Complete({200, "5"}, [&](const net::HttpResponse&) { ++ran; });
  // Complete() only queues the handler, so nothing has run before the next frame.
  EXPECT_EQ(ran, 0);
  w.h.Frame();
  EXPECT_EQ(ran, 1);
  // Completions queued while draining wait for the next frame.
  client->Complete({200, ""}, [&](const net::HttpResponse&) {
    ++ran;
    client->Complete({200, ""}, [&](const net::HttpResponse&) { ++ran; });
  });
  // The outer handler runs on this frame and brings the count to 2. The one it queued waits for
  // the following frame, so a handler that keeps queuing cannot hold up a single frame for ever.
  w.h.Frame();
  EXPECT_EQ(ran, 2);
  w.h.Frame();
  EXPECT_EQ(ran, 3);
  // A handler that destroys the game manager: the rest of the batch is dropped.
  client->Complete({200, ""}, [&](const net::HttpResponse&) { w.h.engine().Destroy(w.gm()); });
  client->Complete({200, ""}, [&](const net::HttpResponse&) { ++ran; });
  // Both handlers are in the same batch, and the first destroys the object that is draining it.
  // The count staying at 3 shows that the drain stops there; the fixture's handler pointer must
  // not be used after this frame.
  w.h.Frame();
  EXPECT_EQ(ran, 3);
}

}  // namespace
