#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "match/SocketHandler.h"
#include "match/StompMessageSerializer.h"
#include "platform/Guid.h"
#include "platform/Log.h"
#include "support/ScriptedTransport.h"

namespace wr::match {
namespace {

using namespace std::string_literals;
using wr::testing::ScriptedTransports;
using wr::testing::TransportScript;

// GoogleTest builds a new fixture for each test, so `transport.sent` holds only the frames of the
// running test and its size can be checked from zero.
class Requests : public ::testing::Test {
protected:
  Requests() : link(LinkOptions{"game.example:443"}, ScriptedTransports(transport)) { transport.open = true; }

  // The last frame sent, parsed; fails the test when nothing was sent.
  StompMessage LastFrame() {
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a message. The next line therefore guards `back()` itself, which is undefined on an
    // empty container.
    EXPECT_FALSE(transport.sent.empty());
    return transport.sent.empty() ? StompMessage("") : StompMessageSerializer().Deserialize(transport.sent.back());
  }

  TransportScript transport;  // outlives the link
  SocketHandler link;
};

TEST_F(Requests, SendFramesHaveExactTextAndFreshGuids) {
  // submitAfterLose takes its second JSON field from this record, not from an argument, so the
  // answer must be in place before the table runs.
  link.WithState([](MatchState& s) { s.AnswerWord = "کتاب"; });
  struct Case {
    const char* label;
    std::function<bool()> send;
    std::string destination;
    std::string body;
  };
  // Each row is sent on the same link in this order. The repeated fetch shows that two otherwise
  // equal requests still differ in their message-id.
  const std::vector<Case> cases = {
      {"fetch", [&] { return link.fetch(); }, "/topic/match/fetch", ""},
      {"fetch again", [&] { return link.fetch(); }, "/topic/match/fetch", ""},
      {"start league", [&] { return link.start(1); }, "/topic/matcher/start", R"({"matchType":1})"},
      {"start single-player", [&] { return link.start(3); }, "/topic/matcher/start", R"({"matchType":3})"},
      {"CancelMatch", [&] { return link.CancelMatch(); }, "/topic/matcher/cancel", ""},
      {"submit Persian, unescaped", [&] { return link.submit("سلامت"); }, "/topic/match/submit", R"({"word":"سلامت"})"},
      {"submit escapes quote and backslash", [&] { return link.submit("a\"b\\c"); }, "/topic/match/submit",
       R"({"word":"a\"b\\c"})"},
      {"submit empty word unchanged", [&] { return link.submit(""); }, "/topic/match/submit", R"({"word":""})"},
      {"submitAfterLose: word then answer", [&] { return link.submitAfterLose("ماهی"); }, "/topic/match/validate",
       R"({"word":"ماهی","answer":"کتاب"})"},
      {"Hint", [&] { return link.Hint(2); }, "/topic/match/hint", R"({"type":2})"},
      {"Hint out of range unchanged", [&] { return link.Hint(7); }, "/topic/match/hint", R"({"type":7})"},
      {"absent", [&] { return link.absent(); }, "/topic/matcher/absent", ""},
      {"present", [&] { return link.present(); }, "/topic/rooms/present", ""},
  };
  std::set<std::string> guids;
  for (const Case& c : cases) {
    platform::Log::Capture log;
    ASSERT_TRUE(c.send()) << c.label;
    const std::string& text = transport.sent.back();
    const std::string prefix = "SEND\nmessage-id:";
    // This must stop the test on failure: once the prefix matches, the text has at least its 16
    // characters and the `substr` below cannot throw. The GUID is then the 36 characters from
    // index 16 to 51.
    ASSERT_EQ(text.substr(0, prefix.size()), prefix) << c.label;
    const std::string guid = text.substr(prefix.size(), 36);
    EXPECT_TRUE(platform::IsGuid(guid)) << c.label << ": " << guid;
    EXPECT_TRUE(guids.insert(guid).second) << c.label << ": GUID reused";
    // The whole frame is compared, so an extra header, a changed order or a missing terminator
    // fails too. The `s` suffix matters: as a plain C string, "\0" would append nothing.
    EXPECT_EQ(text, prefix + guid + "\ndestination:" + c.destination + "\n\n" + c.body + "\0"s) << c.label;
    // The frame text goes to the log, without its NUL.
    EXPECT_TRUE(log.Contains(text.substr(0, text.size() - 1))) << c.label;
  }
}

TEST_F(Requests, RecordChangesComeBeforeTheSend) {
  transport.open = false;
  EXPECT_TRUE(link.start(3)) << "it waits for the link";
  EXPECT_TRUE(link.submit("واژه"));
  link.WithState([](MatchState& s) {
    EXPECT_EQ(s.ActiveLeagueIndex, 3);
    EXPECT_EQ(s.Answertemp, "واژه");
  });
  transport.open = true;
  link.WithState([](MatchState& s) { s.AnswerWord = "درست"; });
  ASSERT_TRUE(link.submitAfterLose("غلطی"));
  link.WithState([](MatchState& s) { EXPECT_EQ(s.Answertemp, "واژه"); });
}

TEST_F(Requests, SubscriptionsShareOneGuidForIdAndReceipt) {
  link.WithState([](MatchState& s) { s.username = "u-42"; });
  struct Case {
    const char* label;
    std::function<bool()> send;
    std::string destination;
    // A pointer to member lets each row name the record field that must receive its GUID.
    std::string MatchState::*receipt;
  };
  // The first two rows write the same field, RECEIPT1, so the second replaces the first one's
  // GUID. Each row has to be checked before the next is sent.
  const std::vector<Case> cases = {
      {"Subscribe0", [&] { return link.Subscribe0(); }, "/user/u-42/queue/match", &MatchState::RECEIPT1},
      {"Subscribe", [&] { return link.Subscribe(); }, "/queue/match", &MatchState::RECEIPT1},
      {"error", [&] { return link.error(); }, "/user/u-42/queue/error", &MatchState::ErrorRecipte},
  };
  std::set<std::string> guids;
  for (const Case& c : cases) {
    ASSERT_TRUE(c.send()) << c.label;
    const StompMessage m = LastFrame();
    const std::string guid = m["id"];
    EXPECT_TRUE(platform::IsGuid(guid)) << c.label;
    EXPECT_TRUE(guids.insert(guid).second) << c.label;
    EXPECT_EQ(transport.sent.back(),
              "SUBSCRIBE\nid:" + guid + "\nreceipt:" + guid + "\ndestination:" + c.destination + "\n\n\0"s)
        << c.label;
    EXPECT_EQ(link.State().*c.receipt, guid) << c.label;
  }
}

// The address is logged without its query, because the access token travels there; no captured
// line may even contain the parameter's name.
TEST_F(Requests, ConnectFrameAndItsLogLine) {
  platform::Log::Capture log;
  ASSERT_TRUE(link.stompconnect());
  EXPECT_EQ(transport.sent.back(), "CONNECT\naccept-version:1.2\nhost:\n\n\0"s);
  EXPECT_TRUE(log.Contains("wss://game.example:443/websocket/app/websocket"));
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("access_token"), std::string::npos) << line;
}

// The link's own frames go now or never. A screen's request made while the link is not
// ready waits and goes out once, in order, right after the subscriptions of the next
// STOMP session; the log tells of it without the player's guess.
TEST_F(Requests, ScreensRequestsWaitForTheSessionAndGoOutOnce) {
  transport.open = false;
  platform::Log::Capture log;
  const std::vector<std::pair<const char*, std::function<bool()>>> linkFrames = {
      {"stompconnect", [&] { return link.stompconnect(); }},
      {"Subscribe0", [&] { return link.Subscribe0(); }},
      {"Subscribe", [&] { return link.Subscribe(); }},
      {"error", [&] { return link.error(); }},
      {"absent", [&] { return link.absent(); }},
      {"present", [&] { return link.present(); }},
  };
  for (const auto& [label, send] : linkFrames) EXPECT_FALSE(send()) << label;
  EXPECT_EQ(link.PendingRequests(), 0u) << "the link's own frames are not kept";
  EXPECT_TRUE(log.Contains("Error! "));

  const std::vector<std::pair<const char*, std::function<bool()>>> requests = {
      {"fetch", [&] { return link.fetch(); }},
      {"start", [&] { return link.start(0); }},
      {"CancelMatch", [&] { return link.CancelMatch(); }},
      {"submit", [&] { return link.submit("پرنده"); }},
      {"submitAfterLose", [&] { return link.submitAfterLose("باران"); }},
      {"Hint", [&] { return link.Hint(0); }},
  };
  for (const auto& [label, send] : requests) EXPECT_TRUE(send()) << label;
  EXPECT_EQ(link.PendingRequests(), requests.size());
  EXPECT_TRUE(transport.sent.empty());

  const std::string connected = "CONNECTED\nversion:1.2\nuser-name:u7\n\n"s + '\0';
  transport.open = true;
  link.Receive(connected);
  const std::vector<std::string> expected = {
      "SUBSCRIBE",         "SUBSCRIBE",           "SUBSCRIBE",           "SEND /topic/match/fetch",
      "SEND /topic/matcher/start", "SEND /topic/matcher/cancel", "SEND /topic/match/submit",
      "SEND /topic/match/validate", "SEND /topic/match/hint"};
  auto sent = [&] {
    std::vector<std::string> out;
    for (const std::string& text : transport.sent) {
      const StompMessage f = StompMessageSerializer().Deserialize(text);
      out.push_back(f.Command == "SEND" ? "SEND " + std::string(f["destination"]) : f.Command);
    }
    return out;
  };
  EXPECT_EQ(sent(), expected);
  EXPECT_EQ(link.PendingRequests(), 0u);
  EXPECT_TRUE(link.SessionReady());

  // A new session sends none of them again.
  link.Receive(connected);
  EXPECT_EQ(transport.sent.size(), expected.size() + 3) << "three subscriptions only";
  for (const platform::Log::Entry& e : log.Entries()) {
    if (e.level == platform::Log::Level::Debug) continue;
    EXPECT_EQ(e.text.find("پرنده"), std::string::npos) << "a guess outside the debug log: " << e.text;
  }
}

}  // namespace
}  // namespace wr::match
