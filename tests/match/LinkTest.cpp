// The real link (Beast over OpenSSL) against a TLS WebSocket server on loopback, with a
// CA made at test time. Waits are bounded conditions; the engine runs on the virtual
// clock, so the keep-alive cycle is stepped, while the handshakes and the Pong wait are
// real (the Pong wait shortened to one second).

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "TestWsServer.h"
#include "match/SocketHandler.h"
#include "match/StompMessageSerializer.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Guid.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "support/EngineHarness.h"
#include "support/Eventually.h"
#include "support/MatchPrinters.h"
#include "support/TempDir.h"
#include "support/TestCa.h"

namespace wr::match {
namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;
using testing::TestWsServer;
using wr::testing::Eventually;

constexpr const char* kToken = "tok-Zk39_fQ2-wM8";

StompMessage Parse(const std::string& text) { return StompMessageSerializer().Deserialize(text); }

class Link : public ::testing::Test {
protected:
  Link() : caFile(ca.WriteCaFile(dir.path()).string()) {}

  TestWsServer::Options Serving(const wr::testing::KeyPair& identity) {
    TestWsServer::Options o;
    o.identity = identity;
    return o;
  }
  LinkOptions Options(const std::string& hostPort) {
    LinkOptions o;
    o.host = hostPort;
    o.caFile = caFile;
    o.connectTimeout = 3s;
    o.retryBackoffMin = 0ms;
    o.retryBackoffMax = 0ms;
    o.pongWait = 1s;
    return o;
  }
  SocketHandler& Start(const LinkOptions& options) {
    h.prefs().SetString(names::pref::Token, kToken);
    object = &h.engine().Instantiate(
        [&](platform::GameObject& obj) { link = &obj.AddComponent<SocketHandler>(options); }, names::object::socket);
    h.Frame();  // first show: starts the connect
    EXPECT_TRUE(Settled(*link));
    return *link;
  }
  // Waits until the connect that was started has opened or failed.
  static bool Settled(const SocketHandler& l) {
    return Eventually([&] { return !l.IsConnecting(); }, 10s);
  }
  // Answers CONNECT with CONNECTED and waits for the three subscriptions after `seen`.
  void Handshake(TestWsServer& server, std::size_t seen, const std::string& user) {
    ASSERT_TRUE(server.WaitForMessages(seen + 1));
    ASSERT_EQ(Parse(server.Messages()[seen]).Command, "CONNECT");
    server.Send("CONNECTED\nversion:1.2\nheart-beat:0,0\nuser-name:" + user + "\n\n\0"s);
    ASSERT_TRUE(server.WaitForMessages(seen + 4));
  }
  // Holds the client's bytes at the server from now on. A first message shows that the
  // server has read everything and waits on the socket again; a second one, sent after
  // the limit, uses up that waiting read, so that the next Ping is held.
  void StopAnsweringPings(TestWsServer& server) {
    ASSERT_TRUE(link->absent());
    ASSERT_TRUE(server.WaitFor([&] {
      const auto m = server.Messages();
      return !m.empty() && Parse(m.back())["destination"] == "/topic/matcher/absent";
    }));
    server.SetReading(false);
    const std::size_t seen = server.MessageCount();
    ASSERT_TRUE(link->absent());
    ASSERT_TRUE(server.WaitForMessages(seen + 1));
  }
  void RunAndJoin(double seconds) {
    h.RunFor(seconds, 0.1);
    if (link->pingCheck.joinable()) link->pingCheck.join();
  }

  platform::Log::Capture log;  // first: it sees every line, and outlives the link
  wr::testing::TestCa ca;
  wr::testing::TempDir dir;
  std::string caFile;
  wr::testing::EngineHarness h;
  SocketHandler* link = nullptr;
  platform::GameObject* object = nullptr;
};

TEST_F(Link, OpensSendsConnectSubscribesAndDecodes) {
  TestWsServer server(Serving(ca.Issue("localhost")));
  Start(Options(server.HostPort()));
  ASSERT_TRUE(link->IsOpen());
  EXPECT_TRUE(link->ConnectionLive);
  ASSERT_TRUE(server.WaitForMessages(1));
  EXPECT_EQ(server.Messages()[0], "CONNECT\naccept-version:1.2\nhost:\n\n\0"s);
  EXPECT_EQ(server.Targets(), std::vector<std::string>{std::string("/websocket/app/websocket?access_token=") + kToken});

  Handshake(server, 0, "u-5");
  const auto messages = server.Messages();
  const StompMessage s0 = Parse(messages[1]), s1 = Parse(messages[2]), s2 = Parse(messages[3]);
  EXPECT_EQ(s0["destination"], "/user/u-5/queue/match");
  EXPECT_EQ(s1["destination"], "/queue/match");
  EXPECT_EQ(s2["destination"], "/user/u-5/queue/error");
  for (const StompMessage* s : {&s0, &s1, &s2}) {
    EXPECT_EQ(s->Command, "SUBSCRIBE");
    EXPECT_TRUE(platform::IsGuid((*s)["id"]));
    EXPECT_EQ((*s)["id"], (*s)["receipt"]);
  }
  EXPECT_TRUE(Eventually([&] {
    return link->WithState([&](const MatchState& st) {
      return st.RECEIPT1 == s1["id"] && st.ErrorRecipte == s2["id"] && st.username == "u-5";
    });
  }));

  // An event through the whole path: the decoder raises the flag and sends fetch.
  server.Send("MESSAGE\nsubscription:" + s0["id"] + "\n\n{\"event\":\"started\"}\0"s);
  ASSERT_TRUE(server.WaitForMessages(5));
  EXPECT_EQ(Parse(server.Messages()[4])["destination"], "/topic/match/fetch");
  EXPECT_TRUE(link->WithState([](const MatchState& st) { return st.StartedFlag; }));
  server.Send("MESSAGE\nsubscription:" + s2["id"] + "\n\n{\"entity\":\"match\",\"type\":\"wrong_word\"}\0"s);
  EXPECT_TRUE(Eventually([&] { return link->WithState([](const MatchState& st) { return st.wrong_wordFlag; }); }));

  // Requests from the main thread while the I/O thread is busy stay whole messages.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(link->submit("واژه" + std::to_string(i)));
  ASSERT_TRUE(server.WaitForMessages(55));
  const auto all = server.Messages();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Parse(all[5 + i]).Body, "{\"word\":\"واژه" + std::to_string(i) + "\"}");

  EXPECT_TRUE(log.Contains("Connection open!"));
  EXPECT_TRUE(log.Contains("MESSAGE\nsubscription:"));  // received messages are logged
  h.engine().Destroy(object);
  EXPECT_TRUE(log.Contains("Connection closed!"));
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

TEST_F(Link, ReconnectSubscribesAgainWithNewGuidsAndThenSendsWhatWaitedOnce) {
  TestWsServer server(Serving(ca.Issue("localhost")));
  Start(Options(server.HostPort()));
  Handshake(server, 0, "u-5");
  const auto first = server.Messages();

  server.CloseSession();
  ASSERT_TRUE(Eventually([&] { return !link->IsOpen(); }));
  EXPECT_TRUE(Eventually([&] { return log.Contains("Connection closed!"); }));
  EXPECT_TRUE(link->fetch()) << "waits for the link";
  EXPECT_TRUE(link->submit("x"));
  EXPECT_TRUE(link->absent() == false) << "the link's own frames do not wait";

  link->Connect();  // as the watchdog would
  ASSERT_TRUE(Settled(*link));
  ASSERT_TRUE(link->IsOpen());
  Handshake(server, 4, "u-6");
  ASSERT_TRUE(server.WaitForMessages(10));
  const auto second = server.Messages();
  ASSERT_EQ(second.size(), 10u);
  // After the subscriptions, the two requests that waited, each once.
  EXPECT_EQ(Parse(second[8])["destination"], "/topic/match/fetch");
  EXPECT_EQ(Parse(second[9])["destination"], "/topic/match/submit");
  for (int i = 1; i <= 3; ++i) { EXPECT_NE(Parse(second[4 + i])["id"].str(), Parse(first[i])["id"].str()) << i; }
  EXPECT_EQ(Parse(second[5])["destination"], "/user/u-6/queue/match");
  EXPECT_TRUE(Eventually([&] {
    return link->WithState([&](const MatchState& st) {
      return st.RECEIPT1 == Parse(second[6])["id"].str() && st.ErrorRecipte == Parse(second[7])["id"].str();
    });
  }));
  EXPECT_EQ(server.WebSocketSessions(), 2);
}

TEST_F(Link, PingsAnsweredAndUnanswered) {
  TestWsServer server(Serving(ca.Issue("localhost")));
  Start(Options(server.HostPort()));
  ASSERT_TRUE(link->IsOpen());
  RunAndJoin(6.1);
  EXPECT_EQ(link->connectionLostNumber, 0);
  EXPECT_TRUE(link->ConnectionLive);

  StopAnsweringPings(server);
  for (int i = 1; i <= 3; ++i) {
    RunAndJoin(6.1);
    EXPECT_EQ(link->connectionLostNumber, i);
  }
  EXPECT_FALSE(link->ConnectionLive);
  // The first unanswered Ping closed the link (it is dead though TCP still holds it); the
  // next connect, the watchdog's, gets a live one.
  EXPECT_FALSE(link->IsOpen());
  EXPECT_TRUE(log.Contains("did not answer its Ping; closing it"));
  server.SetReading(true);
  link->Connect();
  ASSERT_TRUE(Settled(*link));
  ASSERT_TRUE(link->IsOpen());
  RunAndJoin(6.1);
  EXPECT_EQ(link->connectionLostNumber, 0);
  EXPECT_TRUE(link->ConnectionLive);
}

TEST_F(Link, PauseSendsAbsentResumeSendsPresent) {
  TestWsServer server(Serving(ca.Issue("localhost")));
  Start(Options(server.HostPort()));
  ASSERT_TRUE(server.WaitForMessages(1));
  h.engine().SetPaused(true);
  h.engine().SetPaused(false);
  ASSERT_TRUE(server.WaitForMessages(3));
  EXPECT_EQ(Parse(server.Messages()[1])["destination"], "/topic/matcher/absent");
  EXPECT_EQ(Parse(server.Messages()[2])["destination"], "/topic/rooms/present");
}

TEST_F(Link, DestroyWhileACheckWaitsJoinsEverything) {
  TestWsServer server(Serving(ca.Issue("localhost")));
  LinkOptions o = Options(server.HostPort());
  o.pongWait = 5s;
  Start(o);
  StopAnsweringPings(server);
  h.RunFor(6.1, 0.1);  // a check is now waiting for its Pong on its own thread
  ASSERT_TRUE(link->pingCheck.joinable());
  h.engine().Destroy(object);  // wakes the check, closes the link, joins both threads
  EXPECT_FALSE(link->pingCheck.joinable());
  EXPECT_FALSE(link->IsOpen());
  server.Send("MESSAGE\n\n{\"event\":\"canceled\"}\0"s);  // nobody is listening any more
  h.Frame();
}

TEST_F(Link, ReachesAnIpLiteralThroughTheCertificatesAddress) {
  TestWsServer server(Serving(ca.Issue("localhost")));  // also carries IP:127.0.0.1
  Start(Options(server.HostPort("127.0.0.1")));
  EXPECT_TRUE(link->IsOpen());
}

TEST_F(Link, RefusedHandshakesLeaveTheLinkClosed) {
  wr::testing::TestCa stranger("another CA");
  struct Case {
    const char* label;
    TestWsServer::Options server;
    const char* reason;  // a part of the logged error
  };
  auto options = [](wr::testing::KeyPair id, int minV = 0, int maxV = 0, bool low = false) {
    TestWsServer::Options o;
    o.identity = std::move(id);
    o.minVersion = minV;
    o.maxVersion = maxV;
    o.lowSecurity = low;
    return o;
  };
  const std::vector<Case> cases = {
      {"certificate from an unknown CA", options(stranger.Issue("localhost")),
       "unable to get local issuer certificate"},
      {"wrong host name", options(ca.Issue("other.example")), "hostname mismatch"},
      {"expired certificate", options(ca.Issue("localhost", -7200, -3600)), "certificate has expired"},
      {"server offering only TLS 1.3", options(ca.Issue("localhost"), TLS1_3_VERSION, TLS1_3_VERSION),
       "protocol version"},
      {"server offering only TLS 1.1", options(ca.Issue("localhost"), TLS1_1_VERSION, TLS1_1_VERSION, true),
       "unsupported protocol"},
  };
  for (const Case& c : cases) {
    TestWsServer server(c.server);
    wr::testing::EngineHarness local;
    local.prefs().SetString(names::pref::Token, kToken);
    SocketHandler* l = nullptr;
    log.Clear();
    local.engine().Instantiate(
        [&](platform::GameObject& obj) { l = &obj.AddComponent<SocketHandler>(Options(server.HostPort())); },
        names::object::socket);
    local.Frame();
    EXPECT_TRUE(Settled(*l)) << c.label;
    EXPECT_FALSE(l->IsOpen()) << c.label;
    EXPECT_EQ(server.WebSocketSessions(), 0) << c.label;
    EXPECT_EQ(server.TcpAccepts(), 1) << c.label;
    EXPECT_TRUE(log.Contains("Error! ")) << c.label;
    EXPECT_TRUE(log.Contains(c.reason)) << c.label;
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
  }
}

// The frame that starts a connect to a server that accepts TCP and then says nothing
// returns while the handshake is pending; requests meanwhile are refused as on a closed
// link; discarding the link abandons the attempt and joins its thread.
TEST_F(Link, ASilentServerNeverHoldsAFrame) {
  TestWsServer::Options silent = Serving(ca.Issue("localhost"));
  silent.speakTls = false;
  TestWsServer server(silent);
  LinkOptions o = Options(server.HostPort());
  o.connectTimeout = 60s;  // far longer than the test
  h.prefs().SetString(names::pref::Token, kToken);
  object = &h.engine().Instantiate([&](platform::GameObject& obj) { link = &obj.AddComponent<SocketHandler>(o); },
                                   names::object::socket);
  h.Frame();  // first show: the connect starts and the frame returns
  ASSERT_TRUE(server.WaitFor([&] { return server.TcpAccepts() == 1; }));
  EXPECT_TRUE(link->IsConnecting());
  EXPECT_FALSE(link->IsOpen());
  for (int i = 0; i < 3; ++i) {
    h.Frame();
    link->Connect();  // asked every frame, as the watchdog does: one attempt at a time
  }
  EXPECT_TRUE(link->IsConnecting());
  EXPECT_TRUE(link->start(0)) << "a screen's request waits for the connect";
  EXPECT_FALSE(link->absent()) << "the link's own frames do not";
  EXPECT_TRUE(log.Contains("not open; not sent"));
  EXPECT_EQ(link->PendingRequests(), 1u);
  EXPECT_EQ(server.TcpAccepts(), 1);

  log.Clear();
  h.engine().Destroy(object);  // returns long before the deadline
  EXPECT_FALSE(link->IsConnecting());
  EXPECT_FALSE(link->IsOpen());
  h.Frame();
  // An abandoned attempt is neither an error nor a closed connection.
  EXPECT_FALSE(log.Contains("Error! "));
  EXPECT_FALSE(log.Contains("Connection closed!"));
  EXPECT_EQ(server.WebSocketSessions(), 0);
}

TEST_F(Link, ASilentServerTimesOutAndBackOffPacesTheRetries) {
  TestWsServer::Options silent = Serving(ca.Issue("localhost"));
  silent.speakTls = false;
  TestWsServer server(silent);
  LinkOptions o = Options(server.HostPort());
  o.connectTimeout = 300ms;
  o.retryBackoffMin = 30s;  // far longer than the test
  o.retryBackoffMax = 60s;
  Start(o);
  EXPECT_FALSE(link->IsOpen());
  EXPECT_TRUE(log.Contains("Error! connect timed out"));
  ASSERT_TRUE(server.WaitFor([&] { return server.TcpAccepts() == 1; }));
  // During the back-off pause a connect returns at once without trying.
  for (int i = 0; i < 5; ++i) {
    link->Connect();
    EXPECT_FALSE(link->IsConnecting());
  }
  EXPECT_EQ(server.TcpAccepts(), 1);
}

TEST_F(Link, UnreadableCaFileRefusesEveryConnect) {
  TestWsServer server(Serving(ca.Issue("localhost")));
  LinkOptions o = Options(server.HostPort());
  o.caFile = (dir.path() / "missing.pem").string();
  Start(o);
  EXPECT_FALSE(link->IsOpen());
  EXPECT_TRUE(log.Contains("Error! the trusted certificates could not be loaded"));
  EXPECT_EQ(server.TcpAccepts(), 0);
}

}  // namespace
}  // namespace wr::match
