// The HTTP API client against a real HTTPS server on loopback: the start-up chain, the
// headers on the wire, launch answers, time-outs and retries, and the client's threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "NetFixture.h"
#include "TestHttpsServer.h"
#include "TestTime.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/HttpClient.h"
#include "platform/Engine.h"
#include "platform/InvariantDate.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "support/Eventually.h"
#include "support/TempDir.h"
#include "support/TestCa.h"

using namespace wr;
using namespace wr::nettest;
using namespace std::chrono_literals;
namespace keys = wr::names::pref;

namespace {

// The account answer used throughout. Tag 1295 is 35 x 36 + 35, so its friend code is ZZ.
constexpr char kProfile[] = R"({"id":"u-17","name":"Sara","gold":340,"tag":1295,"level":4,"mwin":9,"mloss":3})";

class Https : public ::testing::Test {
protected:
  wr::testing::TestCa ca;
  wr::testing::TempDir dir;
  std::string caFile = ca.WriteCaFile(dir.path()).string();
  TestHttpsServer server{ca};
  NetWorld w;

  // One worker unless told, so the server sees requests in the order they were sent. The
  // address begins with a blank, as the shipped default does.
  net::NetHandler& Make(int workers = 1) {
    return w.MakeGameManager({" " + server.BaseAddress(), caFile, workers}, false);
  }

  // Builds a launch answer whose time is the engine's present time, so the clock offset stays
  // small. `extra` is pasted in as raw JSON members after a comma, so it must not be empty.
  std::string Launch(
      const std::string& extra = R"("maintenance":false,"outdated":false,"httpRetryLimit":2,"httpTimeout":5000)") {
    return R"({"time":")" + IsoUtc(w.h.engine().Now()) + R"(",)" + extra + "}";
  }

  // The start-up's answers; the three loading requests' after `loadingDelay`.
  void ScriptStartUp(std::chrono::milliseconds loadingDelay = 0ms) {
    server.Script("POST /api/launch", {200, Launch()});
    server.Script("POST /api/register", {201, R"({"id_token":"guest-token-1"})"});
    server.Script("GET /api/account", {200, kProfile});
    const std::pair<const char*, const char*> loading[] = {
        {"POST /api/assets/list", R"([{"id":1,"price":"g.100"}])"},
        {"GET /api/news/current", R"({"id":"n1","body":"b"})"},
        {"POST /api/settings/list", R"([{"id":"singleplaycount","value":"3"}])"},
    };
    for (const auto& [line, body] : loading) {
      ScriptedAnswer answer{200, body};
      answer.delay = loadingDelay;
      server.Script(line, answer);
    }
  }

  // Runs frames until `done` holds, waiting for HTTP completions between frames; false
  // after `limit` of real time.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    return wr::testing::Eventually(done, limit, [this] {
      if (auto* o = w.gm())
        if (auto* n = o->GetComponent<net::NetHandler>(); n && n->client) n->client->WaitForCompletion(2ms);
      w.h.Frame();
    });
  }

  // Time as the engine counts it, which moves with the frames and not with the wall clock.
  double RealTime() { return w.h.engine().time().realTime; }
};

// Follows the longest start-up path and checks its timing, its order and its headers: launch and
// register go out without a token, and the four requests after them carry the one register
// returned.
TEST_F(Https, StartUpWithoutTokenRegistersAGuestAndReachesTheMainMenu) {
  w.h.prefs().SetInt(keys::TutorialPassed, 1);
  ScriptStartUp();
  auto& n = Make();
  w.Start();
  w.h.Frame();
  // The launch request waits about one second after the start: none has been sent shortly before
  // that point, and exactly one shortly after it.
  w.h.RunFor(0.95);
  ASSERT_NE(n.client, nullptr);
  EXPECT_EQ(n.client->requestsSent(), 0u);
  w.h.RunFor(0.1);
  EXPECT_EQ(n.client->requestsSent(), 1u);

  ASSERT_TRUE(PumpUntil([&] { return w.profile().SingleTryNumber == 3; }));
  // Handling the settings starts a delay of 0.2 seconds before the main menu loads. The loop below
  // gives up after a second, and the upper bound allows three frames at 60 per second for rounding
  // to whole frames.
  const double settingsHandled = RealTime();
  EXPECT_EQ(w.h.engine().ActiveSceneName(), names::scene::Loading);
  while (w.h.engine().ActiveSceneName() != names::scene::MainMenu && RealTime() < settingsHandled + 1) w.h.Frame();
  EXPECT_GE(RealTime(), settingsHandled + 0.2);
  EXPECT_LE(RealTime(), settingsHandled + 0.2 + 3.0 / 60);
  EXPECT_EQ(w.h.engine().ActiveSceneName(), names::scene::MainMenu);

  const auto requests = server.Requests();
  // Fatal on a mismatch, because the entries are read by index below.
  ASSERT_EQ(server.Lines(),
            (std::vector<std::string>{"POST /api/launch", "POST /api/register", "GET /api/account",
                                      "POST /api/assets/list", "GET /api/news/current", "POST /api/settings/list"}));
  EXPECT_EQ(requests[0].body, R"({"version":1})");
  EXPECT_EQ(requests[0].headers.at("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(requests[1].body, "");
  EXPECT_EQ(requests[1].headers.at("content-type"), "text/plain; charset=utf-8");
  EXPECT_FALSE(requests[0].Has("authorization"));
  EXPECT_FALSE(requests[1].Has("authorization"));
  // From index 2 on, the requests come from the client that was rebuilt with the guest's token.
  for (size_t i = 2; i < requests.size(); ++i) {
    SCOPED_TRACE(requests[i].Line());
    EXPECT_EQ(requests[i].headers.at("authorization"), "Bearer guest-token-1");
  }
  EXPECT_EQ(requests[2].body, "");
  EXPECT_EQ(w.h.prefs().GetString(keys::Token), "guest-token-1");
  EXPECT_EQ(w.profile().FriendCode, "ZZ");
  // The client made for the token goes on over the connection the first one opened.
  EXPECT_EQ(server.Connections(), 1u);
}

TEST_F(Https, TheLoadingRequestsRunTogetherOverConnectionsOpenedBeforeTheLaunch) {
  w.h.prefs().SetInt(keys::TutorialPassed, 1);
  // Answers slow enough for the three loading requests to meet at the server if sent together.
  ScriptStartUp(300ms);
  auto& n = Make(net::NetOptions{}.workers);  // as shipped
  w.Start();
  w.h.Frame();
  // While the launch waits its second, the connections open; nothing is sent on them.
  ASSERT_TRUE(wr::testing::Eventually([&] { return server.Connections() == 3; }, 10s,
                                      [] { std::this_thread::sleep_for(5ms); }));
  EXPECT_EQ(server.Count(), 0u);
  EXPECT_EQ(n.client->requestsSent(), 0u);

  ASSERT_TRUE(PumpUntil([&] { return w.h.engine().ActiveSceneName() == names::scene::MainMenu; }));
  auto lines = server.Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"POST /api/launch", "POST /api/register", "GET /api/account"}));
  std::sort(lines.begin() + 3, lines.end());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
            (std::vector<std::string>{"GET /api/news/current", "POST /api/assets/list", "POST /api/settings/list"}));
  EXPECT_EQ(server.PeakInFlight(), 3u);  // none waited for another
  EXPECT_EQ(server.Connections(), 3u);   // and none for a handshake
}

// With a token already stored, register is skipped and even the launch request carries the token.
TEST_F(Https, StartUpWithStoredTokenLoadsTheProfileWithTheToken) {
  w.h.prefs().SetInt(keys::TutorialPassed, 1);
  w.h.prefs().SetString(keys::Token, "stored-token-9");
  ScriptStartUp();
  Make();
  w.Start();
  ASSERT_TRUE(PumpUntil([&] { return w.h.engine().ActiveSceneName() == names::scene::MainMenu; }));
  EXPECT_EQ(server.Lines(), (std::vector<std::string>{"POST /api/launch", "GET /api/account", "POST /api/assets/list",
                                                      "GET /api/news/current", "POST /api/settings/list"}));
  for (const auto& r : server.Requests()) {
    SCOPED_TRACE(r.Line());
    EXPECT_EQ(r.headers.at("authorization"), "Bearer stored-token-9");
  }
}

// The header is fixed when the client is built, but the start-up path is chosen later from the
// preferences. A token stored in between therefore leads to the account request instead of
// register, yet that request goes out without the header.
TEST_F(Https, ATokenStoredAfterTheClientWasBuiltIsNotSent) {
  w.h.prefs().SetInt(keys::TutorialPassed, 1);
  ScriptStartUp();
  Make();
  w.Start();
  w.h.Frame();  // the client is built now, without a token
  w.h.prefs().SetString(keys::Token, "late-token");
  ASSERT_TRUE(PumpUntil([&] { return server.Count() >= 2; }));
  const auto requests = server.Requests();
  EXPECT_EQ(requests[1].Line(), "GET /api/account");
  EXPECT_FALSE(requests[0].Has("authorization"));
  EXPECT_FALSE(requests[1].Has("authorization"));
}

// The capture starts before the game manager is made, so it covers the building of both clients
// and the whole chain.
TEST_F(Https, NoLogLineCarriesTheTokenOrTheAuthorizationHeader) {
  platform::Log::Capture capture;
  w.h.prefs().SetInt(keys::TutorialPassed, 1);
  ScriptStartUp();
  Make();
  w.Start();
  ASSERT_TRUE(PumpUntil([&] { return w.h.engine().ActiveSceneName() == names::scene::MainMenu; }));
  // Without any captured line the checks below would pass without proving anything.
  EXPECT_FALSE(capture.Lines().empty());
  EXPECT_FALSE(capture.Contains("guest-token-1"));
  EXPECT_FALSE(capture.Contains("Authorization"));
  EXPECT_FALSE(capture.Contains("Bearer"));
  EXPECT_FALSE(capture.Contains("[redacted]"));  // nothing even tried to log it
}

// One launch answer and the panel counts it should lead to. With hangUp set the server closes
// without answering.
struct LaunchRow {
  const char* label;
  int status;
  const char* extra;  // keys after "time"; nullptr: the body is "{}"
  bool hangUp;
  PanelCounts panels;
};

// Maintenance wins when both flags are set. Status 400 counts as an outdated client, while 204,
// 500 and a dropped connection lead to the general error.
TEST(HttpsLaunch, LaunchAnswersOpenTheirPanels) {
  const LaunchRow rows[] = {
      {"maintenance", 200, R"("maintenance":true,"outdated":false)", false, {0, 0, 0, 1}},
      {"outdated", 200, R"("maintenance":false,"outdated":true)", false, {0, 0, 1, 0}},
      {"both", 200, R"("maintenance":true,"outdated":true)", false, {0, 0, 0, 1}},
      {"400", 400, nullptr, false, {0, 0, 1, 0}},
      {"204", 204, nullptr, false, {1, 0, 0, 0}},
      {"500", 500, nullptr, false, {1, 0, 0, 0}},
      {"no answer", 200, nullptr, true, {1, 0, 0, 0}},
  };
  wr::testing::TestCa ca;
  wr::testing::TempDir dir;
  const std::string caFile = ca.WriteCaFile(dir.path()).string();
  for (const LaunchRow& row : rows) {
    SCOPED_TRACE(row.label);
    // A new server and a new world for each row, so that panel and request counts start at 0.
    TestHttpsServer server(ca);
    NetWorld w;
    w.h.prefs().SetInt(keys::TutorialPassed, 1);
    const std::string body =
        row.extra ? R"({"time":")" + IsoUtc(w.h.engine().Now()) + R"(",)" + row.extra + "}" : std::string("{}");
    ScriptedAnswer answer{row.status, body};
    answer.hangUp = row.hangUp;
    server.Script("POST /api/launch", answer);
    auto& n = w.MakeGameManager({server.BaseAddress(), caFile, 1}, false);
    w.Start();
    // The result is not checked here: if no panel opens in time, the comparisons below fail and
    // name the row.
    wr::testing::Eventually([&] { return w.loading()->panels.total() != 0; }, 10s,
                            [&] {
                              if (n.client) n.client->WaitForCompletion(2ms);
                              w.h.Frame();
                            });
    // Half a second more of frames, so that a second panel or a repeated request would still be
    // caught.
    w.h.RunFor(0.5);
    const PanelCounts& p = w.loading()->panels;
    EXPECT_EQ(p.generalError, row.panels.generalError);
    EXPECT_EQ(p.update, row.panels.update);
    EXPECT_EQ(p.serverDown, row.panels.serverDown);
    EXPECT_EQ(p.noConnection, 0);
    EXPECT_EQ(server.Count(), 1u);  // answered or not, the server was reached: no retry
  }
}

// The launch answer asks for the wipe with the text "True". The stored token goes too, so the
// chain continues with register and not with the account request.
TEST_F(Https, ClearDataLeavesOnlyTheClockKeysAndRegistersAGuest) {
  auto& prefs = w.h.prefs();
  prefs.SetInt(keys::TutorialPassed, 1);
  prefs.SetString(keys::Token, "old-token");
  prefs.SetString(keys::Username, "u");
  prefs.SetInt(keys::Mute, 1);
  prefs.SetString(keys::NewsLastId, "n0");
  server.Script(
      "POST /api/launch",
      {200,
       Launch(R"("clearData":"True","maintenance":false,"outdated":false,"httpRetryLimit":2,"httpTimeout":5000)")});
  Make();
  w.Start();
  // The second request shows that the wipe is over. No answer to register is scripted, so no new
  // guest token is stored that would hide the removal of the old one.
  ASSERT_TRUE(PumpUntil([&] { return server.Count() >= 2; }));
  EXPECT_EQ(server.Lines()[1], "POST /api/register");
  for (const char* key : {keys::TutorialPassed, keys::Token, keys::Username, keys::DisplayName, keys::Gold, keys::Tag,
                          keys::SinglePlayTry, keys::LastEnterSinglePlayTime, keys::Mute, keys::Rate,
                          keys::LastSeenRatePanel, keys::NewsLastId}) {
    EXPECT_FALSE(prefs.HasKey(key)) << key;
  }
  // These two are written from the time in the launch answer, so they must be there after the wipe
  // even though nothing stored them before.
  EXPECT_TRUE(prefs.HasKey(keys::ClockOffset));
  EXPECT_TRUE(prefs.HasKey(keys::ServerTime));
}

// The maintenance flag ends the chain at the launch answer, so the stored values and the request
// times are still those of that one request.
TEST_F(Https, ClockOffsetAndServerTimeText) {
  w.h.prefs().SetInt(keys::TutorialPassed, 1);
  w.h.prefs().SetString(keys::Token, "t-1234");
  // Cut to whole seconds so that the time survives the trip through its text form unchanged, then
  // set 10 seconds ahead.
  const auto serverTime = WholeSeconds(w.h.engine().Now()) + 10s;
  server.Script("POST /api/launch",
                {200, R"({"time":")" + IsoUtc(serverTime) + R"(","maintenance":true,"outdated":false})"});
  auto& n = Make();
  w.Start();
  ASSERT_TRUE(PumpUntil([&] { return w.loading()->panels.serverDown == 1; }));
  EXPECT_EQ(w.h.prefs().GetString(keys::ServerTime), platform::FormatInvariant(serverTime));
  // The trip time is taken off the server's time before the local time of the answer is
  // subtracted. If the server's time is 10 s ahead when the request leaves and the trip takes 0.05
  // s, the offset is (10 - 0.05) - 0.05 = 9.9 s.
  const double expected = std::chrono::duration<double>((serverTime - (n.ResTime - n.ReqTime)) - n.ResTime).count();
  EXPECT_NEAR(w.h.prefs().GetFloat(keys::ClockOffset), expected, 0.01);
  EXPECT_GT(n.ResTime, n.ReqTime);  // the wait for the next frame counts as request time
}

TEST_F(Https, TimeOutAndRetryLimitComeFromTheLaunchAnswer) {
  w.h.prefs().SetInt(keys::TutorialPassed, 1);
  w.h.prefs().SetString(keys::Token, "t-1234");
  server.Script("POST /api/launch",
                {200, Launch(R"("maintenance":false,"outdated":false,"httpRetryLimit":1,"httpTimeout":5500)")});
  ScriptedAnswer slow{200, kProfile};
  slow.delay = 5800ms;
  server.Script("GET /api/account", slow);
  auto& n = Make();
  w.Start();
  ASSERT_TRUE(PumpUntil([&] { return w.loading()->panels.generalError == 1; }, 20s));  // two tries of 5.5 s
  EXPECT_EQ(n.client->timeout(), 5500ms);
  EXPECT_EQ(n.client->retryLimit(), 1);
  // A GET that timed out is tried once more, then reported as no answer.
  EXPECT_EQ(server.Lines(), (std::vector<std::string>{"POST /api/launch", "GET /api/account", "GET /api/account"}));
}

TEST_F(Https, AGuestRegistrationResetsTheLimits) {
  w.h.prefs().SetInt(keys::TutorialPassed, 1);
  ScriptStartUp();
  server.Script("POST /api/launch",
                {200, Launch(R"("maintenance":false,"outdated":false,"httpRetryLimit":0,"httpTimeout":20000)")});
  auto& n = Make();
  w.Start();
  ASSERT_TRUE(PumpUntil([&] { return w.h.engine().ActiveSceneName() == names::scene::MainMenu; }));
  EXPECT_EQ(n.client->timeout(), 5000ms);
  EXPECT_EQ(n.client->retryLimit(), 2);
  EXPECT_EQ(w.loading(), nullptr);
  EXPECT_EQ(w.profile().Id, "u-17");
}

// Replacing the client, as happens when a token arrives, must not lose a request under way. The
// old client is set aside, frames go on handing out its completions, and it is let go when it has
// nothing left.
TEST_F(Https, ARequestOnAReplacedClientStillReachesItsHandler) {
  ScriptedAnswer slow{200, kProfile};
  slow.delay = 300ms;
  server.Script("GET /api/account", slow);
  auto& n = Make();
  w.Start();  // no tutorial flag: no start-up, answers still drained
  w.h.Frame();
  n.SetHttpeClient();
  // Sent on the client that is replaced two lines on; the 300 ms delay keeps the request open
  // across the change.
  n.GetUserInfo();
  auto first = n.client;
  n.SetHttpeClient();
  EXPECT_NE(n.client, first);
  EXPECT_EQ(n.RetiredClients(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return w.profile().Id == "u-17"; }));
  // One more frame, since the old client can be dropped only after its last completion has run.
  w.h.Frame();
  EXPECT_EQ(n.RetiredClients(), 0u);
}

// ---- the client alone ----

class Client : public ::testing::Test {
protected:
  wr::testing::TestCa ca;
  wr::testing::TempDir dir;
  std::string caFile = ca.WriteCaFile(dir.path()).string();
  TestHttpsServer server{ca};

  // Sends and waits for the completion on this (the "main") thread.
  net::HttpResponse Run(net::HttpClient& client, net::HttpRequest request) {
    // A status of -1 stands for "not completed yet" and ends the wait below once it changes.
    net::HttpResponse got{-1, {}};
    std::thread::id ranOn;
    client.Send(std::move(request), [&](const net::HttpResponse& r) {
      got = r;
      ranOn = std::this_thread::get_id();
    });
    wr::testing::Eventually([&] { return got.status != -1; }, 10s,
                            [&] {
                              client.WaitForCompletion(20ms);
                              // Completions run inside Dispatch, on the thread that calls it, and
                              // not on the worker that did the request. The recorded thread id is
                              // compared below to hold the client to that.
                              client.Dispatch();
                            });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    return got;
  }
};

// Blanks and line breaks around the address are cut off before use. A 503 with its body reaches
// the caller as it came, since any status counts as an answer.
TEST_F(Client, SendsBodyHeadersAndPassesAnyStatusThrough) {
  // The value of X-Bad contains a line break that would start a second header. The whole header is
  // left out, so neither X-Bad nor Injected reaches the server.
  net::HttpClient client({caFile, 2}, {{"Authorization", "Bearer abc-123"}, {"X-Bad", "a\r\nInjected: 1"}});
  server.Script("POST /api/x", {503, R"({"e":"busy"})"});
  const auto r = Run(
      client, {"POST", "  " + server.BaseAddress() + "api/x \n", R"({"a":"ب"})", "application/json; charset=utf-8"});
  EXPECT_EQ(r.status, 503);
  EXPECT_EQ(r.body, R"({"e":"busy"})");
  ASSERT_EQ(server.Count(), 1u);  // an answer is never retried
  const auto req = server.Requests()[0];
  EXPECT_EQ(req.body, R"({"a":"ب"})");
  EXPECT_EQ(req.headers.at("authorization"), "Bearer abc-123");
  EXPECT_EQ(req.headers.at("content-type"), "application/json; charset=utf-8");
  EXPECT_FALSE(req.Has("x-bad"));
  EXPECT_FALSE(req.Has("injected"));
}

// A refused connection means the request did not reach a server, so even a POST can be repeated.
// Two retries after the first attempt make three.
TEST_F(Client, ARefusedConnectionIsRetriedThenReportedAsNoAnswer) {
  platform::Log::Capture capture;
  net::HttpClient client({caFile, 1});
  client.SetRetryLimit(2);
  const auto r = Run(client, {"POST", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/api/launch", "{}", ""});
  EXPECT_EQ(r.status, net::kNoAnswer);
  EXPECT_EQ(r.body, "");
  int attempts = 0;
  // Each failed attempt leaves one log line with this word; the comparison adds 1 for such a line
  // and 0 for another.
  for (const auto& line : capture.Lines()) attempts += line.find("failed") != std::string::npos;
  EXPECT_EQ(attempts, 3);
}

// After a time-out the server may already have acted on the request, and repeating a POST could do
// the work twice. A GET changes nothing and is repeated up to the limit.
TEST_F(Client, AfterATimeOutOnlyAGetIsTriedAgain) {
  ScriptedAnswer slow{200, "late"};
  slow.delay = 1500ms;
  server.Script("GET /slow", slow);
  server.Script("POST /slow", slow);
  net::HttpClient client({caFile, 1});
  client.SetTimeout(250ms);
  client.SetRetryLimit(1);
  EXPECT_EQ(Run(client, {"POST", server.BaseAddress() + "slow", "{}", "application/json"}).status, net::kNoAnswer);
  EXPECT_EQ(server.Lines(), std::vector<std::string>{"POST /slow"});
  EXPECT_EQ(Run(client, {"GET", server.BaseAddress() + "slow", "", ""}).status, net::kNoAnswer);
  // The server's list runs on from the first part: one POST in all, then the GET and its single
  // retry.
  EXPECT_EQ(server.Lines(), (std::vector<std::string>{"POST /slow", "GET /slow", "GET /slow"}));
}

// The client is given the file of a different CA, so the handshake fails and the server does not
// get to see a request.
TEST_F(Client, AnUntrustedCertificateGetsNoAnswer) {
  wr::testing::TestCa other("another CA");
  const std::string otherFile = other.WriteCaFile(dir.path() / "other").string();
  server.Script("GET /x", {200, "ok"});
  net::HttpClient client({otherFile, 1});
  EXPECT_EQ(Run(client, {"GET", server.BaseAddress() + "x", "", ""}).status, net::kNoAnswer);
  EXPECT_EQ(server.Count(), 0u);
}

// Forty requests share two workers. The counters need no lock, because the completions run in
// Dispatch on this thread.
TEST_F(Client, ManyRequestsOnTwoWorkersEachCompleteOnceOnTheCallingThread) {
  server.Script("GET /n", {200, "ok"});
  net::HttpClient client({caFile, 2});
  constexpr int kRequests = 40;
  std::vector<int> completed(kRequests, 0);
  bool offThread = false;
  const auto self = std::this_thread::get_id();
  for (int i = 0; i < kRequests; ++i) {
    // The index is captured by value, since the loop variable has moved on by the time a
    // completion runs; the rest is captured by reference and outlives the wait.
    client.Send({"GET", server.BaseAddress() + "n", "", ""}, [&, i](const net::HttpResponse& r) {
      if (r.status == 200) ++completed[i];
      offThread |= std::this_thread::get_id() != self;
    });
  }
  wr::testing::Eventually([&] { return client.Idle(); }, 20s,
                          [&] {
                            client.WaitForCompletion(20ms);
                            client.Dispatch();
                          });
  // Exactly 1 in every place: a lost completion would leave a 0 and a doubled one a 2.
  EXPECT_EQ(completed, std::vector<int>(kRequests, 1));
  EXPECT_FALSE(offThread);
  // Forty arrivals for forty requests, so none was sent twice.
  EXPECT_EQ(server.Count(), static_cast<size_t>(kRequests));
}

TEST_F(Client, RequestsSentTogetherGoOutAtOnceOverConnectionsOpenedAhead) {
  ScriptedAnswer slow{200, "ok"};
  slow.delay = 300ms;
  server.Script("GET /n", slow);
  net::HttpClient client({caFile, 3});
  client.Preconnect(server.BaseAddress());
  ASSERT_TRUE(wr::testing::Eventually([&] { return server.Connections() == 3; }, 10s,
                                      [] { std::this_thread::sleep_for(5ms); }));
  client.Preconnect(server.BaseAddress() + "api/");  // the same origin: enough are open
  int answered = 0;
  for (int i = 0; i < 3; ++i)
    client.Send({"GET", server.BaseAddress() + "n", "", ""},
                [&](const net::HttpResponse& r) { answered += r.status == 200; });
  wr::testing::Eventually([&] { return client.Idle(); }, 10s,
                          [&] {
                            client.WaitForCompletion(20ms);
                            client.Dispatch();
                          });
  EXPECT_EQ(answered, 3);
  EXPECT_EQ(server.PeakInFlight(), 3u);
  EXPECT_EQ(server.Connections(), 3u);
}

TEST_F(Client, AKeptConnectionTheServerClosedIsLeftForANewOneAndNothingIsSentTwice) {
  server.Script("POST /x", {200, "ok"});
  net::HttpClient client({caFile, 1});
  const net::HttpRequest post{"POST", server.BaseAddress() + "x", "{}", "application/json"};
  EXPECT_EQ(Run(client, post).status, 200);
  server.CloseIdleConnections();
  EXPECT_EQ(Run(client, post).status, 200);
  EXPECT_EQ(server.Count(), 2u);
  EXPECT_EQ(server.Connections(), 2u);
  EXPECT_EQ(Run(client, post).status, 200);
  EXPECT_EQ(server.Connections(), 2u);  // the new one is kept in turn
}

// Destroying the client must not run handlers, since what they refer to may be going away too. The
// inner scope ends the client while `ran` is still there to be checked.
TEST_F(Client, DestroyingTheClientWhileRequestsRunDropsTheirCompletions) {
  ScriptedAnswer slow{200, "late"};
  slow.delay = 5000ms;
  server.Script("GET /slow", slow);
  int ran = 0;
  {
    net::HttpClient client({caFile, 2});
    for (int i = 0; i < 4; ++i) client.Send({"GET", server.BaseAddress() + "slow", "", ""}, [&](auto&) { ++ran; });
    // Waits until both workers have a request at the server. The other two of the four are then
    // still queued, so the destructor meets both kinds.
    wr::testing::Eventually([&] { return server.Count() >= 2; }, 10s, [] { std::this_thread::yield(); });
    EXPECT_FALSE(client.Idle());
  }
  EXPECT_EQ(ran, 0);
}

// Both workers open connection after connection, each with a full TLS handshake, as after a
// server's restart: every request still gets its own answer once, and (under
// ThreadSanitizer) no TLS state passes from one worker's thread to the other's.
TEST_F(Client, ConnectionsTheServerDropsAreOpenedAgainByBothWorkersAndEveryRequestIsAnswered) {
  server.Script("GET /n", {200, "ok"});
  ScriptedAnswer hangUp;
  hangUp.hangUp = true;
  server.Script("GET /hang", hangUp);
  net::HttpClient client({caFile, 2});
  client.SetRetryLimit(0);
  constexpr int kRounds = 100;
  int answered = 0, unanswered = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (const char* path : {"n", "hang", "n"})
      client.Send({"GET", server.BaseAddress() + path, "", ""},
                  [&](const net::HttpResponse& r) { ++(r.status == 200 && r.body == "ok" ? answered : unanswered); });
    wr::testing::Eventually([&] { return client.Idle(); }, 10s,
                            [&] {
                              client.WaitForCompletion(20ms);
                              client.Dispatch();
                            });
  }
  EXPECT_EQ(answered, 2 * kRounds);
  EXPECT_EQ(unanswered, kRounds);
  EXPECT_GT(server.Connections(), static_cast<std::size_t>(kRounds));
}

}  // namespace
