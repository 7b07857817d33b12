// The link as a component: start, endpoint, keep-alive cycle, pause, resume, quit and
// destruction, over a scripted transport on the virtual clock.

#include <gtest/gtest.h>

#include <string>

#include "match/SocketHandler.h"
#include "match/StompMessageSerializer.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "support/EngineHarness.h"
#include "support/ScriptedTransport.h"

namespace wr::match {
namespace {

using namespace std::chrono_literals;
using wr::testing::ScriptedTransports;
using wr::testing::TransportScript;

// Also searched for in the captured log, so it has to be a text that no log line would contain by
// chance.
constexpr const char* kToken = "tok-3f9a1c77e2b84d0c";

// Runs the link as a component inside the engine harness. Time moves only through the harness, but
// the ping check runs on a real thread and has to be joined before its results are read.
class Lifecycle : public ::testing::Test {
protected:
  // Stores the token, creates the object and runs one frame. The token must be stored first,
  // because the connect in that frame puts it into the request target.
  SocketHandler& Start(bool acceptConnect = true) {
    h.prefs().SetString(names::pref::Token, token);
    platform::GameObject& o = h.engine().Instantiate(
        [&](platform::GameObject& obj) {
          link = &obj.AddComponent<SocketHandler>(LinkOptions{"game.example:8443"}, ScriptedTransports(transport));
          // Set during creation, before the first frame connects, so that a refusal already
          // applies to the first attempt.
          transport.acceptConnect = acceptConnect;
        },
        names::object::socket);
    object = &o;
    h.Frame();  // first show: endpoint, keep-alive cycle, connect
    return *link;
  }
  std::string Destination(std::size_t i) const {
    return StompMessageSerializer().Deserialize(transport.sent.at(i))["destination"];
  }
  // Runs the cycle for `seconds` and waits for the check it may have started.
  void RunAndJoin(double seconds) {
    h.RunFor(seconds, 0.1);
    // The join makes the counters and the ConnectionLive state final. The test for joinable is
    // needed because a short run may not start a check.
    if (link->pingCheck.joinable()) link->pingCheck.join();
  }

  TransportScript transport;  // outlives the engine's link
  wr::testing::EngineHarness h;
  std::string token = kToken;
  SocketHandler* link = nullptr;
  platform::GameObject* object = nullptr;
};

TEST_F(Lifecycle, StartConnectsToTheEndpointAndSendsConnect) {
  platform::Log::Capture log;
  Start();
  EXPECT_EQ(transport.connects, 1);
  EXPECT_EQ(transport.lastHost, "game.example:8443");
  EXPECT_EQ(transport.lastTarget, std::string("/websocket/app/websocket?access_token=") + kToken);
  ASSERT_EQ(transport.sent.size(), 1u);
  // The line break belongs to the eight characters compared, so a longer command such as CONNECTED
  // would not pass.
  EXPECT_EQ(transport.sent[0].substr(0, 8), "CONNECT\n");
  EXPECT_TRUE(link->ConnectionLive);
  EXPECT_TRUE(log.Contains("Connection open!"));
  EXPECT_TRUE(log.Contains("wss://game.example:8443/websocket/app/websocket"));
  // The address is logged without its query, so the token must not appear in a single line.
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

TEST_F(Lifecycle, TokenIsPercentEncodedOrAbsent) {
  struct Case {
    const char* label;
    std::string token;
    std::string query;
  };
  // In the second case + becomes %2B, / becomes %2F and = becomes %3D. An empty token still leaves
  // the parameter name in the query.
  for (const Case& c : {Case{"no token", "", "access_token="},
                        Case{"token with base64 characters", "ab+c/d==", "access_token=ab%2Bc%2Fd%3D%3D"}}) {
    // Each case needs its own engine, since the target is built from the stored token when the
    // object is first shown.
    TransportScript t;  // outlives the engine's link
    wr::testing::EngineHarness local;
    local.prefs().SetString(names::pref::Token, c.token);
    local.engine().Instantiate(
        [&](platform::GameObject& obj) { obj.AddComponent<SocketHandler>(LinkOptions{"h:1"}, ScriptedTransports(t)); },
        names::object::socket);
    local.Frame();
    EXPECT_EQ(t.lastTarget, "/websocket/app/websocket?" + c.query) << c.label;
  }
}

TEST_F(Lifecycle, SurvivesSceneChanges) {
  h.engine().RegisterScene("Other", [](platform::Engine&, auto&) {});
  Start();
  h.LoadScene("Other");
  EXPECT_EQ(h.engine().FindComponent<SocketHandler>(names::object::socket), link);
  EXPECT_EQ(transport.closes, 0);
}

TEST_F(Lifecycle, RefusedConnectLeavesTheLinkClosedAndLogs) {
  platform::Log::Capture log;
  Start(false);
  EXPECT_FALSE(link->IsOpen());
  EXPECT_TRUE(log.Contains("Error! refused by the test"));
  EXPECT_TRUE(transport.sent.empty());
  // A later connect (the watchdog's) tries again.
  transport.acceptConnect = true;
  link->Connect();
  EXPECT_TRUE(link->IsOpen());
  EXPECT_EQ(transport.connects, 2);
}

TEST_F(Lifecycle, KeepAliveChecksEverySixRealSecondsAndCountsFailures) {
  Start();
  h.engine().SetTimeScale(0);  // game time stopped: the cycle runs on real time
  RunAndJoin(5.9);
  EXPECT_EQ(transport.pings, 0);
  RunAndJoin(0.2);
  EXPECT_EQ(transport.pings, 1);
  EXPECT_EQ(transport.lastPingWait.load(), 5s);
  EXPECT_TRUE(link->ConnectionLive);
  EXPECT_EQ(link->connectionLostNumber, 0);

  transport.answerPings = false;
  for (int i = 1; i <= 3; ++i) {
    RunAndJoin(6.1);
    EXPECT_EQ(transport.pings, 1 + i);
    EXPECT_EQ(link->connectionLostNumber, i);
  }
  EXPECT_FALSE(link->ConnectionLive);
  // A link that does not answer its Ping is dead though it looks open: the next frame
  // closes it, for the watchdog to connect again. The check itself never reconnects.
  h.Frame();
  EXPECT_FALSE(link->IsOpen());
  EXPECT_EQ(transport.closes, 1);
  EXPECT_EQ(transport.connects, 1);
  transport.answerPings = true;
  link->Connect();
  RunAndJoin(6.1);
  EXPECT_EQ(link->connectionLostNumber, 0);
  EXPECT_TRUE(link->ConnectionLive);
  EXPECT_TRUE(link->IsOpen());
}

// Open but before the server's CONNECTED: a request sent then would reach the server
// before the subscriptions its answer goes to.
TEST_F(Lifecycle, ARequestWaitsWhileTheStompHandshakeIsUnderWay) {
  Start();  // open; CONNECT sent, no CONNECTED yet
  ASSERT_TRUE(link->IsOpen());
  EXPECT_FALSE(link->SessionReady());
  ASSERT_TRUE(link->start(1));
  EXPECT_EQ(transport.sent.size(), 1u) << "only CONNECT";
  link->Receive("CONNECTED\nversion:1.2\nuser-name:u7\n\n" + std::string(1, '\0'));
  ASSERT_EQ(transport.sent.size(), 5u);
  EXPECT_EQ(Destination(3), "/user/u7/queue/error");
  EXPECT_EQ(Destination(4), "/topic/matcher/start");
}

// A request that waits for the link longer than it may is dropped, never sent later,
// and the record asks the dispatcher for the panel.
TEST_F(Lifecycle, ARequestThatWaitsTooLongIsDroppedAndReported) {
  Start(false);
  ASSERT_TRUE(link->submit("پرنده"));
  h.RunFor(11.9, 0.1);
  EXPECT_EQ(link->PendingRequests(), 1u);
  EXPECT_FALSE(link->WithState([](const MatchState& s) { return s.RequestFailed; }));
  platform::Log::Capture log;
  h.RunFor(0.5, 0.1);
  EXPECT_EQ(link->PendingRequests(), 0u);
  EXPECT_TRUE(link->WithState([](const MatchState& s) { return s.RequestFailed; }));
  EXPECT_TRUE(log.Contains("not sent: SEND /topic/match/submit"));
  transport.acceptConnect = true;
  transport.answerConnect = true;
  link->Connect();
  for (const std::string& text : transport.sent) EXPECT_EQ(text.find("/topic/match/submit"), std::string::npos);
}

TEST_F(Lifecycle, KeepAliveResumesAfterTheObjectWasHidden) {
  Start();
  object->SetActive(false);
  // 12.1 seconds would hold two checks, so no ping at all shows that the cycle stands still while
  // the object is hidden.
  RunAndJoin(12.1);
  EXPECT_EQ(transport.pings, 0);
  object->SetActive(true);
  RunAndJoin(6.1);
  EXPECT_EQ(transport.pings, 1);
  RunAndJoin(6.1);
  EXPECT_EQ(transport.pings, 2);  // one cycle, not two
}

TEST_F(Lifecycle, PauseSendsAbsentAndStopsChecksResumeSendsPresent) {
  Start();
  h.engine().SetPaused(true);
  // Index 0 is the CONNECT frame from the start, so the pause message is the second one.
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_EQ(Destination(1), "/topic/matcher/absent");
  RunAndJoin(13);
  EXPECT_EQ(transport.pings, 0);
  h.engine().SetPaused(false);
  ASSERT_EQ(transport.sent.size(), 3u);
  EXPECT_EQ(Destination(2), "/topic/rooms/present");
  RunAndJoin(6.1);
  EXPECT_GE(transport.pings, 1);
}

TEST_F(Lifecycle, PauseAndResumeWhileNotOpenSendNothingLater) {
  Start(false);
  // The link is closed here, so the absent and present messages are dropped; the later connect
  // must not bring them back.
  h.engine().SetPaused(true);
  h.engine().SetPaused(false);
  transport.acceptConnect = true;
  link->Connect();
  ASSERT_EQ(transport.sent.size(), 1u);  // only CONNECT: nothing was queued
  h.engine().SetPaused(true);
  EXPECT_EQ(Destination(1), "/topic/matcher/absent");
}

TEST_F(Lifecycle, QuitClosesTheLink) {
  platform::Log::Capture log;
  Start();
  h.engine().Quit();
  EXPECT_FALSE(link->IsOpen());
  EXPECT_TRUE(log.Contains("Connection closed!"));
}

TEST_F(Lifecycle, DestroyClosesAndJoinsTheCheckThread) {
  Start();
  RunAndJoin(5.9);
  // 5.9 plus 0.2 passes six seconds, so the check thread starts in this frame and is left for
  // Destroy to deal with.
  h.Frame(0.2);  // starts a check; not joined by the test
  ASSERT_TRUE(link->pingCheck.joinable());
  h.engine().Destroy(object);
  // Destroy has to join the thread, because destroying a std::thread that is still joinable ends
  // the program.
  EXPECT_FALSE(link->pingCheck.joinable());
  EXPECT_EQ(transport.closes, 1);
  EXPECT_FALSE(transport.open);
  h.Frame();  // the object is released
  EXPECT_EQ(h.engine().Find(names::object::socket), nullptr);
}

}  // namespace
}  // namespace wr::match
