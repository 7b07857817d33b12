// The STOMP side of a session: the handshake as the client makes it, receipts, message
// headers, and refusal (ERROR, then close) of every malformed or unexpected frame.

#include <gtest/gtest.h>

#include "GameFakes.h"

namespace wrs::test {
namespace {

// Adds the NUL that ends a STOMP frame. It has to be the character '\0': adding the literal "\0"
// would append an empty C string, that is nothing.
std::string Z(std::string s) { return s + '\0'; }

// Every test gets its own store with the one player u1, and its own service on a manual timer
// queue. Members are destroyed in reverse order, so service_ goes before the timers, lexicon and
// store it was made from.
class SessionTest : public ::testing::Test {
protected:
  SessionTest()
      : lexicon_(std::make_shared<const Lexicon>(Lexicon::FromTexts({"ستاره", "باران", "پرنده"}, {"ستاره"}))),
        timers_(std::make_shared<ManualTimerQueue>()) {
    store_.AddPlayer("u1", 500);
    MatchServiceOptions o;
    o.seed = 3;
    service_ = MakeMatchService(store_, o, lexicon_, timers_);
  }

  FakeStore store_;
  std::shared_ptr<const Lexicon> lexicon_;
  std::shared_ptr<ManualTimerQueue> timers_;
  std::unique_ptr<MatchService> service_;
};

// Connect sends the handshake and three subscriptions, which leaves four frames: CONNECTED, then
// one receipt for each subscription in the order they were made.
TEST_F(SessionTest, HandshakeAnswersConnectedAndEveryReceipt) {
  Phone p(*service_, "u1");
  p.Connect();
  const auto f = p.Frames();
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0].command, "CONNECTED");
  EXPECT_EQ(f[0].headers.at("version"), "1.2");
  EXPECT_EQ(f[0].headers.at("user-name"), "u1");
  EXPECT_EQ(f[0].headers.at("heart-beat"), "0,0");
  const char* ids[] = {"sub-match", "sub-topic", "sub-error"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f[static_cast<std::size_t>(i + 1)].command, "RECEIPT");
    EXPECT_EQ(f[static_cast<std::size_t>(i + 1)].headers.at("receipt-id"), ids[i]);
  }
  // A SEND with a receipt header is answered after its event.
  p.Raw(Z("SEND\nmessage-id:x\ndestination:/topic/matcher/start\nreceipt:r-9\n\n{\"matchType\":3}"));
  // Frames gives everything received so far, not just what is new, so the answers to the SEND are
  // at 4 and 5, behind the four frames of the handshake.
  const auto g = p.Frames();
  ASSERT_EQ(g.size(), 6u);
  EXPECT_EQ(g[4].command, "MESSAGE");
  EXPECT_EQ(g[5].command, "RECEIPT");
  EXPECT_EQ(g[5].headers.at("receipt-id"), "r-9");
  EXPECT_EQ(p.Peer().Closes(), 0);
}

// The host header may be empty (the game client) or missing (stock STOMP clients): both
// mean the one host this server has.
TEST_F(SessionTest, ConnectWithOrWithoutAHost) {
  const struct {
    const char* label;
    std::string frame;
  } cases[] = {
      {"empty host", Z("CONNECT\naccept-version:1.2\nhost:\n\n")},
      {"no host, as a stock client sends it", Z("CONNECT\naccept-version:1.2,1.1,1.0\nheart-beat:10000,10000\n\n")},
      {"STOMP without host", Z("STOMP\naccept-version:1.2\n\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Phone p(*service_, "u1");
    p.Raw(c.frame);
    p.Subscribe("/user/u1/queue/match", "m");
    p.Start(3);
    const auto f = p.Frames();
    // CONNECTED comes first and the started event last; the frame between them is what the
    // subscription brought. Start is sent only after the subscription, so the event has somewhere
    // to go.
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].command, "CONNECTED");
    EXPECT_EQ(f[2].command, "MESSAGE");
    EXPECT_EQ(p.Peer().Closes(), 0);
  }
}

TEST_F(SessionTest, MessagesCarryTheSubscriptionAndJson) {
  Phone p(*service_, "u1");
  p.Connect();
  p.Start(3);
  p.Start(3);
  std::vector<ServerFrame> messages;
  // Receipts from the handshake are in the same list and carry none of the headers checked below,
  // so they are left out first.
  for (const auto& f : p.Frames())
    if (f.command == "MESSAGE") messages.push_back(f);
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& m : messages) {
    EXPECT_EQ(m.headers.at("subscription"), "sub-match");
    EXPECT_EQ(m.headers.at("destination"), "/user/u1/queue/match");
    EXPECT_EQ(m.headers.at("content-type"), "application/json");
    // The length counts the bytes of the body, without the NUL that ends the frame.
    EXPECT_EQ(m.headers.at("content-length"), std::to_string(m.body.size()));
    // Both sides are parsed before they are compared, so spacing in the body does not matter.
    EXPECT_EQ(nlohmann::json::parse(m.body), nlohmann::json::parse(R"({"event":"started"})"));
  }
  // The two bodies are equal, so the id is what tells one message from the other.
  EXPECT_NE(messages[0].headers.at("message-id"), messages[1].headers.at("message-id"));
}

// A subscription to /queue/match is accepted but brings no events. They are held until
// /user/u1/queue/match is subscribed, and having no such subscription is not an error: the session
// stays open to the end.
TEST_F(SessionTest, EventsNeedTheUserMatchSubscription) {
  Phone p(*service_, "u1");
  p.Raw(Z("CONNECT\naccept-version:1.1,1.2\nhost:\n\n"));
  p.Subscribe("/queue/match", "only-topic");
  p.Start(3);
  for (const auto& f : p.Frames()) EXPECT_NE(f.command, "MESSAGE");
  // The held "started" arrives with the subscription; after it ends, events wait again.
  auto messages = [&] {
    // A running total over the whole session, as Frames keeps old frames. A count that stays at 1
    // therefore means that nothing new was delivered.
    int n = 0;
    for (const auto& f : p.Frames()) n += f.command == "MESSAGE";
    return n;
  };
  p.Subscribe("/user/u1/queue/match", "m");
  EXPECT_EQ(messages(), 1);
  p.Raw(Z("UNSUBSCRIBE\nid:m\n\n"));
  // The answer to this fetch has no subscription to go to, so the total below must not move.
  p.Fetch();
  EXPECT_EQ(messages(), 1);
  EXPECT_EQ(p.Peer().Closes(), 0);
}

TEST_F(SessionTest, RefusesWithErrorAndClose) {
  const std::string connect = Z("CONNECT\naccept-version:1.2\nhost:\n\n");
  struct Case {
    const char* label;
    // Rows about the handshake itself need a session that is not yet connected. The others connect
    // first, or they would be refused just for coming before CONNECT and their own rule would go
    // untested.
    bool connectFirst;
    std::string frame;
  } cases[] = {
      {"frame before CONNECT", false, Z("SEND\ndestination:/topic/match/fetch\n\n")},
      {"CONNECT without 1.2", false, Z("CONNECT\naccept-version:1.0,1.1\nhost:\n\n")},
      {"bad heart-beat", false, Z("CONNECT\naccept-version:1.2\nhost:\nheart-beat:x\n\n")},
      {"CONNECT twice", true, connect},
      {"no command", true, Z("")},
      {"unknown command", true, Z("HELLO\n\n")},
      {"missing NUL", true, "SEND\ndestination:/topic/match/fetch\n\n"},
      {"header without colon", true, Z("SEND\ndestination\n\n")},
      {"body after NUL", true, Z("SEND\ndestination:/topic/match/fetch\n\n") + "x"},
      {"over 64 KiB", true, Z("SEND\ndestination:/topic/match/fetch\n\n" + std::string(70000, 'a'))},
      {"SEND without destination", true, Z("SEND\nmessage-id:1\n\n")},
      {"SEND to an unknown destination", true, Z("SEND\ndestination:/topic/other\n\n")},
      {"submit body not JSON", true, Z("SEND\ndestination:/topic/match/submit\n\nword")},
      {"submit word not a string", true, Z("SEND\ndestination:/topic/match/submit\n\n{\"word\":5}")},
      {"start without matchType", true, Z("SEND\ndestination:/topic/matcher/start\n\n{}")},
      {"deeply nested body", true,
       Z("SEND\ndestination:/topic/match/hint\n\n{\"type\":" + std::string(50, '[') + std::string(50, ']') + "}")},
      {"SUBSCRIBE without id", true, Z("SUBSCRIBE\ndestination:/queue/match\n\n")},
      {"SUBSCRIBE without destination", true, Z("SUBSCRIBE\nid:1\n\n")},
      {"SUBSCRIBE to another player's queue", true, Z("SUBSCRIBE\nid:1\ndestination:/user/u2/queue/match\n\n")},
      {"SUBSCRIBE to an unknown queue", true, Z("SUBSCRIBE\nid:1\ndestination:/topic/all\n\n")},
      {"SUBSCRIBE with client ack", true, Z("SUBSCRIBE\nid:1\nack:client\ndestination:/queue/match\n\n")},
      {"UNSUBSCRIBE of an unknown id", true, Z("UNSUBSCRIBE\nid:nope\n\n")},
      {"transactions", true, Z("BEGIN\ntransaction:t\n\n")},
      {"SUBSCRIBE with a body", true, Z("SUBSCRIBE\nid:1\ndestination:/queue/match\n\nx")},
      {"DISCONNECT with a body", true, Z("DISCONNECT\n\nbye")},
      {"undefined header escape", true, Z("SEND\ndestination:/topic/match/fetch\\q\n\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Phone p(*service_, "u1");
    // A bare CONNECT, unlike Phone::Connect, makes no subscriptions, so the id in a SUBSCRIBE row
    // cannot clash with one already taken.
    if (c.connectFirst) p.Raw(connect);
    p.Raw(c.frame);
    // A copy, so its size still gives the count at the time of the refusal when it is compared
    // again at the end of the loop.
    const auto frames = p.Frames();
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(frames.empty());
    const auto& last = frames.back();
    EXPECT_EQ(last.command, "ERROR");
    EXPECT_FALSE(last.headers.at("message").empty());
    EXPECT_EQ(p.Peer().Closes(), 1);
    // Nothing more is read or sent on that session.
    p.Raw(connect);
    p.Start(3);
    // Both a valid CONNECT and a start came after the ERROR, and neither may add a frame.
    EXPECT_EQ(p.Frames().size(), frames.size());
  }
}

// Ids must be unique within a session, whatever the destination, and their number is limited.
// Breaking either rule ends the session like a malformed frame does.
TEST_F(SessionTest, DuplicateOrEndlessSubscriptionsAreRefused) {
  {
    Phone p(*service_, "u1");
    p.Connect();
    // Connect already used the id sub-match for /user/u1/queue/match, so this is refused although
    // the destination differs.
    p.Subscribe("/queue/match", "sub-match");
    EXPECT_EQ(p.Frames().back().command, "ERROR");
    EXPECT_EQ(p.Peer().Closes(), 1);
  }
  Phone p(*service_, "u1");
  p.Connect();
  // Stops at the first close; the 100 only keeps the loop finite if no limit is ever reached. Each
  // id is new, so the refusal cannot come from a duplicate.
  for (int i = 0; i < 100 && p.Peer().Closes() == 0; ++i) p.Subscribe("/queue/match", "extra" + std::to_string(i));
  EXPECT_EQ(p.Frames().back().command, "ERROR");
  // Connect accounts for four frames and the refusal for one, so fewer than 20 leaves room for at
  // most 14 receipts of accepted subscriptions.
  EXPECT_LT(p.Frames().size(), 20u) << "a handful of subscriptions, not a hundred";
}

TEST_F(SessionTest, DisconnectSendsItsReceiptAndCloses) {
  Phone p(*service_, "u1");
  p.Connect();
  p.Raw(Z("DISCONNECT\nreceipt:bye\n\n"));
  // The receipt has to go out before the close, and it is the last frame of the session.
  EXPECT_EQ(p.Frames().back().command, "RECEIPT");
  EXPECT_EQ(p.Frames().back().headers.at("receipt-id"), "bye");
  EXPECT_EQ(p.Peer().Closes(), 1);
}

TEST_F(SessionTest, HeartBeatsAreIgnoredAndASessionOutlivingTheServiceCloses) {
  Phone p(*service_, "u1");
  p.Connect();
  // A lone line end and an empty message both count as heart-beats: the four frames of the
  // handshake stay the only ones and the session stays open.
  p.Raw("\n");
  p.Raw("");
  EXPECT_EQ(p.Frames().size(), 4u);
  EXPECT_EQ(p.Peer().Closes(), 0);
  // The phone and its session live on without the service. The next frame must be answered with
  // ERROR and a close instead of reaching into the destroyed object.
  service_.reset();
  p.Start(3);
  EXPECT_EQ(p.Frames().back().command, "ERROR");
  EXPECT_EQ(p.Peer().Closes(), 1);
  // The close notice from the connection can also arrive after the service is gone, and has to
  // return normally then.
  p.Session().OnClosed();
}

}  // namespace
}  // namespace wrs::test
