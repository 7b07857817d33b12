// Start-up answers that cannot be read (bad JSON, wrong types, numbers out of range, bad
// dates, bad UTF-8): each opens the loading scene's general-error panel and keeps nothing
// of itself, and the panel's retry (a fresh game manager) boots to the main menu once the
// server answers well. The profile answer is stored whole or not at all, and the launch
// answer's time-out is kept within its range.

#include <gtest/gtest.h>

#include <chrono>

#include "NetFixture.h"
#include "TestTime.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

using namespace wr;
using namespace wr::nettest;
namespace keys = wr::names::pref;
using namespace std::chrono_literals;

namespace {

std::string Launch(const std::string& rest = R"("httpRetryLimit":2,"httpTimeout":5000)") {
  return R"({"time":")" + IsoUtc(std::chrono::system_clock::now()) + R"(","maintenance":false,"outdated":false,)" +
         rest + "}";
}
constexpr char kProfile[] = R"({"id":"u-17","name":"Sara","gold":340,"tag":1295,"level":4,"mwin":9,"mloss":3})";

// Starts a game manager and lets start-up send its launch.
void Boot(NetWorld& w) {
  w.MakeGameManager();
  w.Start();
  w.h.RunFor(1.1);
}

// The general-error panel's retry: a fresh game manager, now against a server that answers
// well, through to the main menu.
void RetryToTheMainMenu(NetWorld& w) {
  w.h.engine().Destroy(w.gm());
  w.h.Frame();
  w.sent.clear();
  Boot(w);
  w.Answer("POST api/launch", 200, Launch());
  if (!w.h.prefs().HasKey(keys::Token)) w.Answer("POST api/register", 201, R"({"id_token":"t-new"})");
  w.Answer("GET api/account", 200, kProfile);
  w.Answer("POST api/assets/list", 200, "[]");
  w.Answer("GET api/news/current", 200, R"({"id":"n1","body":"b"})");
  w.Answer("POST api/settings/list", 200, R"([{"id":"singleplaycount","value":3}])");
  w.h.RunFor(0.5);
}

TEST(StartUpAnswers, AnUnreadableAnswerOpensTheErrorPanelAndItsRetryBoots) {
  struct Case {
    const char* label;
    const char* line;  // the request whose answer is hostile; the earlier ones are answered well
    std::string body;
  };
  const std::string badUtf8 = "\xff\xfe";
  const Case cases[] = {
      {"launch: not JSON", "POST api/launch", R"({"time":)"},
      {"launch: no time", "POST api/launch", R"({"maintenance":false,"outdated":false})"},
      {"launch: a date that is none", "POST api/launch", R"({"time":"2024-13-45T25:61:00Z","maintenance":false})"},
      {"launch: a date the clock cannot hold", "POST api/launch", R"({"time":"2826-03-01T10:00:00Z"})"},
      {"launch: a flag that is no boolean", "POST api/launch",
       R"({"time":"2024-05-07T13:04:09Z","maintenance":"maybe","outdated":false})"},
      {"launch: a retry limit out of range", "POST api/launch",
       Launch(R"("httpRetryLimit":4294967296,"httpTimeout":5000)")},
      {"launch: a time-out that is text", "POST api/launch", Launch(R"("httpRetryLimit":2,"httpTimeout":"soon")")},
      {"launch: bad UTF-8", "POST api/launch", R"({"time":")" + badUtf8 + R"(","maintenance":false})"},
      {"register: no token", "POST api/register", R"({"token":"t"})"},
      {"register: an empty token", "POST api/register", R"({"id_token":""})"},
      {"register: bad UTF-8", "POST api/register", R"({"id_token":")" + badUtf8 + R"("})"},
      {"profile: gold out of range", "GET api/account",
       R"({"id":"u","name":"N","gold":4294967296,"tag":1,"level":2,"mwin":1,"mloss":1})"},
      {"profile: a level that is text", "GET api/account",
       R"({"id":"u","name":"N","gold":5,"tag":1,"level":"high","mwin":1,"mloss":1})"},
      {"profile: bad UTF-8 in the name", "GET api/account",
       R"({"id":"u","name":")" + badUtf8 + R"(","gold":5,"tag":1,"level":2,"mwin":1,"mloss":1})"},
      {"profile: a key missing", "GET api/account", R"({"id":"u","name":"N","gold":5,"tag":1,"level":2,"mwin":1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    NetWorld w;
    w.h.prefs().SetInt(keys::TutorialPassed, 1);
    const bool account = std::string(c.line) == "GET api/account";
    if (account) w.h.prefs().SetString(keys::Token, "t-old");
    Boot(w);
    if (std::string(c.line) != "POST api/launch") w.Answer("POST api/launch", 200, Launch());
    w.Answer(c.line, std::string(c.line) == "POST api/register" ? 201 : 200, c.body);  // a success status
    ASSERT_NE(w.loading(), nullptr);
    EXPECT_EQ(w.loading()->panels.generalError, 1);
    EXPECT_EQ(w.loading()->panels.total(), 1);
    EXPECT_EQ(w.sent.back().Line(), c.line) << "nothing further is asked";
    EXPECT_FALSE(w.h.prefs().HasKey(keys::Username)) << "nothing of the profile is stored";
    if (std::string(c.line) == "POST api/launch") {
      EXPECT_FALSE(w.h.prefs().HasKey(keys::ClockOffset));
    }

    RetryToTheMainMenu(w);
    EXPECT_EQ(w.h.engine().ActiveSceneName(), names::scene::MainMenu);
    EXPECT_EQ(w.h.prefs().GetString(keys::Username), "u-17");
    if (account) {
      EXPECT_EQ(w.h.prefs().GetString(keys::Token), "t-old") << "the same account, no new guest";
    }
  }
}

// The issue's own case: gold and tag that read well, then a key that does not. Nothing of
// the answer is stored and the profile keeps what it had.
TEST(StartUpAnswers, AProfileAnswerIsStoredWholeOrNotAtAll) {
  NetWorld w;
  auto& n = w.MakeGameManager();
  w.h.prefs().SetInt(keys::Gold, 120);
  w.h.prefs().SetString(keys::Tag, "AB");
  w.profile().Gold = 120;
  w.profile().level = 6;
  w.profile().Avatar = 3;
  n.GetUserInfo();
  w.Answer("GET api/account", 200,
           R"({"id":"u","name":"N","gold":-2147483648,"tag":-1,"level":2,"mwin":1,"mloss":"many","avatar":9})");
  EXPECT_EQ(w.h.prefs().GetInt(keys::Gold), 120);
  EXPECT_EQ(w.h.prefs().GetString(keys::Tag), "AB");
  EXPECT_FALSE(w.h.prefs().HasKey(keys::DisplayName));
  EXPECT_EQ(w.profile().Gold, 120);
  EXPECT_EQ(w.profile().level, 6);
  EXPECT_EQ(w.profile().Avatar, 3);

  // Outside the loading scene nothing waits on it: no panel, the profile stays.
  w.Load(names::scene::MainMenu);
  n.GetUserInfo();
  w.Answer("GET api/account", 200, R"({"id":"u"})");
  EXPECT_EQ(w.menu()->panels.total(), 0);
  EXPECT_EQ(w.profile().Gold, 120);

  // A whole answer is stored whole, the friend code of a negative tag included.
  n.GetUserInfo();
  w.Answer("GET api/account", 200, R"({"id":"u","name":"N","gold":-2147483648,"tag":-1,"level":2,"mwin":1,"mloss":0})");
  EXPECT_EQ(w.h.prefs().GetInt(keys::Gold), -2147483647 - 1);
  EXPECT_EQ(w.h.prefs().GetString(keys::Tag), "-1");
  EXPECT_EQ(w.profile().level, 2);
}

// The launch answer's time-out applies within 5 s (the client's own default, which a slow
// link needs) to 60 s (an answer that dribbles in must not hold the loading screen for ever).
TEST(StartUpAnswers, TheLaunchTimeOutIsKeptWithinItsRange) {
  struct Case {
    long long sent;
    std::chrono::milliseconds applied;
  };
  for (Case c : {Case{7000, 7000ms}, Case{2147483647, 60000ms}, Case{60001, 60000ms}, Case{4999, 5000ms},
                 Case{300, 5000ms}, Case{0, 5000ms}, Case{-5, 5000ms}}) {
    SCOPED_TRACE(c.sent);
    NetWorld w;
    w.h.prefs().SetInt(keys::TutorialPassed, 1);
    auto& n = w.MakeGameManager();
    w.Start();
    w.h.RunFor(1.1);
    w.Answer("POST api/launch", 200, Launch(R"("httpRetryLimit":3,"httpTimeout":)" + std::to_string(c.sent)));
    ASSERT_NE(n.client, nullptr);
    EXPECT_EQ(n.client->timeout(), c.applied);
    EXPECT_EQ(n.client->retryLimit(), 3);
  }
}

}  // namespace
