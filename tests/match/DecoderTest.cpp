#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "match/SocketHandler.h"
#include "match/StompMessageSerializer.h"
#include "platform/InvariantDate.h"
#include "platform/Log.h"
#include "support/MatchPrinters.h"
#include "support/ScriptedTransport.h"

namespace wr::match {
namespace {

using namespace std::string_literals;
using wr::testing::ScriptedTransports;
using wr::testing::TransportScript;

// Builds a MESSAGE frame: headers, an empty line, the body and a closing NUL. The s suffix on the
// terminator is needed, since a plain "\0" literal would append nothing. The default subscription
// equals the fixture's RECEIPT1 and not its ErrorRecipte, so the body is read as a match event and
// not as an error.
std::string Message(const std::string& body, const std::string& subscription = "match-sub") {
  return "MESSAGE\ndestination:/user/me-1/queue/match\nsubscription:" + subscription + "\nmessage-id:m-1\n\n" + body +
         "\0"s;
}

std::vector<int> Codes(const Rows& r) { return r.Row; }

// Holds a link whose transport is marked open by hand. No connect takes place, so the sent list
// starts empty and each frame found there is a reaction to Receive.
class Decoder : public ::testing::Test {
protected:
  // Members are built in declaration order, so transport already exists when the factory for the
  // link refers to it.
  Decoder() : link(LinkOptions{"game.example:443"}, ScriptedTransports(transport)) {
    transport.open = true;
    // Stands in for the result of a CONNECTED frame: me-1 decides which player is the own one, and
    // the two ids tell error messages from match messages.
    link.WithState([](MatchState& s) {
      s.username = "me-1";
      s.ErrorRecipte = "err-sub";
      s.RECEIPT1 = "match-sub";
    });
  }
  // Returns a copy of the whole record, so assertions work on a fixed state and do not run inside
  // WithState.
  MatchState Snapshot() {
    return link.WithState([](const MatchState& s) { return s; });
  }
  // Gives the callback the live record, so its writes are what the next Receive starts from.
  void Set(const std::function<void(MatchState&)>& f) { link.WithState(f); }

  TransportScript transport;  // outlives the link
  SocketHandler link;
};

// ---- CONNECTED and frames that are not MESSAGE ----

TEST_F(Decoder, ConnectedStoresUserNameAndSubscribesThreeTimes) {
  struct Case {
    const char* label;
    std::string frame;
    std::string user;
  };
  // The order matters: the first case leaves u-77 in the record, so the second shows that a
  // missing user-name header empties the stored name and does not keep the old one.
  const std::vector<Case> cases = {
      {"with user-name", "CONNECTED\nversion:1.2\nuser-name:u-77\nheart-beat:0,0\n\n\0"s, "u-77"},
      {"without user-name", "CONNECTED\nversion:1.2\n\n\0"s, ""},
  };
  for (const Case& c : cases) {
    // Both cases use the same link, so the frames of the earlier case must go before three are
    // counted.
    transport.sent.clear();
    link.Receive(c.frame);
    // Stops the test here on a wrong count, because the indexing below needs three elements.
    ASSERT_EQ(transport.sent.size(), 3u) << c.label;
    const StompMessageSerializer codec;
    const StompMessage a = codec.Deserialize(transport.sent[0]);
    const StompMessage b = codec.Deserialize(transport.sent[1]);
    const StompMessage e = codec.Deserialize(transport.sent[2]);
    // The name is placed in the path even when it is empty, which gives /user//queue/match for the
    // second case.
    EXPECT_EQ(a["destination"], "/user/" + c.user + "/queue/match") << c.label;
    EXPECT_EQ(b["destination"], "/queue/match") << c.label;
    EXPECT_EQ(e["destination"], "/user/" + c.user + "/queue/error") << c.label;
    const MatchState s = Snapshot();
    EXPECT_EQ(s.username, c.user) << c.label;
    EXPECT_EQ(s.RECEIPT1, b["id"]) << c.label;  // the second replaces the first
    EXPECT_EQ(s.ErrorRecipte, e["id"]) << c.label;
    // Different ids are what give the RECEIPT1 check its force: with equal ids it could not tell
    // which subscription was stored.
    EXPECT_NE(a["id"], b["id"]) << c.label;
  }
}

// Covers two kinds of frame that must be ignored: those whose command is not MESSAGE, and a
// MESSAGE with an event name that is not known. Empty text and bare line breaks must pass without
// effect too.
TEST_F(Decoder, FramesOtherThanMessageAndUnknownEventsChangeNothing) {
  const MatchState before = Snapshot();
  // The ERROR frame carries a body that would be a valid started event, so it shows that the
  // command is looked at before the body.
  for (const std::string& text : {"RECEIPT\nreceipt-id:x\n\n\0"s, "ERROR\nmessage:bad\n\n{\"event\":\"started\"}\0"s,
                                  Message(R"({"event":"teleported"})"), ""s, "\n\n\n"s}) {
    link.Receive(text);
    EXPECT_EQ(Snapshot(), before) << text;
  }
  // A started event would have sent a fetch request, so an empty list also proves that the ERROR
  // body was not acted on.
  EXPECT_TRUE(transport.sent.empty());
}

// ---- Events ----

TEST_F(Decoder, EventsWriteTheirFieldsAndRaiseTheirFlags) {
  // One event: before prepares the record, body is the JSON received, and expect makes the writes
  // that the event should cause.
  struct Case {
    const char* label;
    std::function<void(MatchState&)> before;
    std::string body;
    std::function<void(MatchState&)> expect;  // applied to the earlier record: must give the new one
  };
  auto none = [](MatchState&) {};
  // Nine stored rows make the row of the next event the tenth, which is where the limit on tries
  // begins to count.
  auto nineRows = [](MatchState& s) { s.OwnPlayerRows.assign(9, Rows{{0, 0, 0, 0, 0}}); };
  const std::vector<Case> cases = {
      {"canceled", none, R"({"event":"canceled"})", [](MatchState& s) { s.CanceledFlag = true; }},
      {"submitted, own row", none, R"({"event":"submitted","me":true,"entity":[2,1,0,0,2]})",
       [](MatchState& s) {
         // An own row is stored twice, as the latest result and appended to the board, and the
         // flag is raised with it.
         s.OwnResult = {2, 1, 0, 0, 2};
         s.OwnPlayerRows.push_back({{2, 1, 0, 0, 2}});
         s.OwnsubmittedFlag = true;
       }},
      {"submitted, values as texts", none, R"({"event":"submitted","me":"TRUE","entity":["2","1","0","0","2"]})",
       [](MatchState& s) {
         // Numbers and booleans may arrive as text: "2" becomes 2, and "TRUE" is accepted whatever
         // its case.
         s.OwnResult = {2, 1, 0, 0, 2};
         s.OwnPlayerRows.push_back({{2, 1, 0, 0, 2}});
         s.OwnsubmittedFlag = true;
       }},
      {"submitted, own, answer: no more tries", none,
       R"({"event":"submitted","me":true,"entity":[0,0,0,0,0],"answer":"کتاب"})",
       [](MatchState& s) {
         // An answer without done means the word was not found: NoMoreTry is raised, while Done
         // and findword stay down.
         s.OwnResult = {0, 0, 0, 0, 0};
         s.OwnPlayerRows.push_back({{0, 0, 0, 0, 0}});
         s.AnswerWord = "کتاب";
         s.OwnsubmittedFlag = true;
         s.NoMoreTry = true;
       }},
      {"submitted, own, answer and done: the guess is the answer", [](MatchState& s) { s.Answertemp = "ماهی"; },
       R"({"event":"submitted","me":true,"entity":[2,2,2,2,2],"answer":"other","done":"True"})",
       [](MatchState& s) {
         // With done true, AnswerWord comes from Answertemp and the answer in the message is
         // passed over, so "other" must not appear in the record.
         s.OwnResult = {2, 2, 2, 2, 2};
         s.OwnPlayerRows.push_back({{2, 2, 2, 2, 2}});
         s.AnswerWord = "ماهی";
         s.Done = true;
         s.OwnsubmittedFlag = true;
         s.NoMoreTry = true;
         s.findword = true;
       }},
      {"submitted, own, done false", none, R"({"event":"submitted","me":true,"entity":[1,1,1,1,1],"done":false})",
       [](MatchState& s) {
         // A done field that is false has the same effect as none: the row is stored and only the
         // submitted flag goes up.
         s.OwnResult = {1, 1, 1, 1, 1};
         s.OwnPlayerRows.push_back({{1, 1, 1, 1, 1}});
         s.OwnsubmittedFlag = true;
       }},
      {"submitted, rival row", none, R"({"event":"submitted","me":false,"entity":[0,1,2,1,0],"answer":"x"})",
       [](MatchState& s) {
         // For a rival row the answer is not read, so AnswerWord stays empty although the message
         // has one.
         s.RivalResult = {0, 1, 2, 1, 0};
         s.RivalPlayerRows.push_back({{0, 1, 2, 1, 0}});
         s.RivalsubmittedFlag = true;
       }},
      {"submitted, short entity stored as it is", none, R"({"event":"submitted","me":true,"entity":[2,1,0]})",
       [](MatchState& s) {
         // Three codes are kept as three, with no padding. This differs from provideMatch, where a
         // row of fewer than five codes ends the decoding.
         s.OwnResult = {2, 1, 0};
         s.OwnPlayerRows.push_back({{2, 1, 0}});
         s.OwnsubmittedFlag = true;
       }},
      {"validated, all correct with one row", none, R"({"event":"validated","entity":[2,"2",2,2,2]})",
       [](MatchState& s) {
         // validated has no me field and always adds to the own board. Five codes of 2 raise
         // winafterloss, even if one of them came as text.
         s.OwnResult = {2, 2, 2, 2, 2};
         s.OwnPlayerRows.push_back({{2, 2, 2, 2, 2}});
         s.OwnsubmittedFlag = true;
         s.winafterloss = true;
       }},
      {"validated, empty entity counts as all correct", none, R"({"event":"validated","entity":[]})",
       [](MatchState& s) {
         // An empty row holds no code other than 2, so it passes the all-correct check. OwnResult
         // stays empty.
         s.OwnPlayerRows.push_back({{}});
         s.OwnsubmittedFlag = true;
         s.winafterloss = true;
       }},
      {"validated, the tenth row without the word", nineRows, R"({"event":"validated","entity":[2,0,2,2,2]})",
       [](MatchState& s) {
         // Nine rows plus this one make ten, and the 0 in it means the word was not found, so
         // NoMoreTryLose goes up.
         s.OwnResult = {2, 0, 2, 2, 2};
         s.OwnPlayerRows.push_back({{2, 0, 2, 2, 2}});
         s.OwnsubmittedFlag = true;
         s.NoMoreTryLose = true;
       }},
      {"validated, the ninth row is not the last",
       [](MatchState& s) {
         // Eight rows plus this one make nine, one short of the limit, so the same kind of row
         // raises no losing flag.
         s.OwnPlayerRows.assign(8, Rows{{0, 0, 0, 0, 0}});
       },
       R"({"event":"validated","entity":[1,0,2,2,2]})",
       [](MatchState& s) {
         s.OwnResult = {1, 0, 2, 2, 2};
         s.OwnPlayerRows.push_back({{1, 0, 2, 2, 2}});
         s.OwnsubmittedFlag = true;
       }},
      {"validated, the eleventh row",
       [](MatchState& s) {
         // Ten rows plus this one make eleven. The flag still goes up, so the limit must be tested
         // as ten or more and not as exactly ten.
         s.OwnPlayerRows.assign(10, Rows{{0, 0, 0, 0, 0}});
       },
       R"({"event":"validated","entity":[1,0,2,2,2]})",
       [](MatchState& s) {
         s.OwnResult = {1, 0, 2, 2, 2};
         s.OwnPlayerRows.push_back({{1, 0, 2, 2, 2}});
         s.OwnsubmittedFlag = true;
         s.NoMoreTryLose = true;
       }},
      {"draw, current", none, R"({"event":"draw","current":true,"answer":"برگ"})",
       [](MatchState& s) {
         // A current match gets its answer and the plain flag; one that is not current raises only
         // the Notif flag and leaves the answer alone. Victory and defeat split in the same way.
         s.AnswerWord = "برگ";
         s.Draw = true;
       }},
      {"draw, not current", none, R"({"event":"draw","current":"false","answer":"x"})",
       [](MatchState& s) { s.NotifDraw = true; }},
      {"victory, current", none,
       R"({"event":"victory","current":true,"answer":"گلها","lvl1":3,"lvl2":"4","xp1":90,"xp2":15})",
       [](MatchState& s) {
         // The levels and points are read only for a current match, and "4" as text gives 4. In
         // the next case lvl1 is 9 but CurrentLevel must not change.
         s.AnswerWord = "گلها";
         s.CurrentLevel = 3;
         s.NextLevel = 4;
         s.CurrentXp = 90;
         s.NextXp = 15;
         s.Win = true;
       }},
      {"victory, not current", none, R"({"event":"victory","current":false,"lvl1":9})",
       [](MatchState& s) { s.NotifWin = true; }},
      {"defeat, current", none, R"({"event":"defeat","current":"True","answer":"سیبی"})",
       [](MatchState& s) {
         s.AnswerWord = "سیبی";
         s.Lose = true;
       }},
      {"defeat, not current", none, R"({"event":"defeat","current":false})", [](MatchState& s) { s.NotifLose = true; }},
      {"hinted, one correct letter", [](MatchState& s) { s.HintWrongWords = {"old"}; },
       R"({"event":"hinted","hint":["2","ب",3]})",
       [](MatchState& s) {
         // The first hint element selects the kind: "2" is followed by one letter and its
         // position. The seeded "old" shows that what an earlier hint left is cleared first.
         s.HintWrongWords.clear();
         s.HintCorrectWord = "ب";
         s.HintCorrectWordIndex = 3;
         s.HintCorrectFlag = true;
       }},
      {"hinted, included letters keep the type first", none, R"({"event":"hinted","hint":["1","ک","ت"]})",
       [](MatchState& s) {
         // The list is stored whole, so its first element is the type and the letters start at
         // index 1.
         s.HintIncludedWords = {"1", "ک", "ت"};
         s.HintIncludedFlag = true;
       }},
      {"hinted, wrong letters",
       [](MatchState& s) {
         s.HintCorrectWord = "ب";
         s.HintCorrectWordIndex = 2;
       },
       R"({"event":"hinted","hint":[0,"ژ"]})",
       [](MatchState& s) {
         // The earlier correct letter is wiped and its index returns to -1, the value for no
         // position. The numeric type 0 is stored as the text "0".
         s.HintCorrectWord.clear();
         s.HintCorrectWordIndex = -1;
         s.HintWrongWords = {"0", "ژ"};
         s.HintWrongFlag = true;
       }},
      {"hinted, unknown type only clears",
       [](MatchState& s) {
         s.HintIncludedWords = {"1", "x"};
         s.HintCorrectWordIndex = 4;
       },
       R"({"event":"hinted","hint":["7","x"]})",
       [](MatchState& s) {
         // Clearing happens before the type is looked at, so type 7 removes the old hint and
         // raises no flag.
         s.HintIncludedWords.clear();
         s.HintCorrectWordIndex = -1;
       }},
  };
  for (const Case& c : cases) {
    // Starts each case from a default record but carries the three ids over, because they belong
    // to the session and not to a match.
    Set([](MatchState& s) {
      const MatchState fresh;
      const std::string user = s.username, err = s.ErrorRecipte, receipt = s.RECEIPT1;
      s = fresh;
      s.username = user;
      s.ErrorRecipte = err;
      s.RECEIPT1 = receipt;
    });
    // Must run before the snapshot below, so that the expected record is the prepared state plus
    // the writes of this event alone.
    Set(c.before);
    MatchState expected = Snapshot();
    c.expect(expected);
    link.Receive(Message(c.body));
    EXPECT_EQ(Snapshot(), expected) << c.label;
  }
  // None of the events in the table may cause a reply.
  EXPECT_TRUE(transport.sent.empty());
}

// Unlike the events in the table above, started makes the link send something: exactly one frame,
// the fetch request.
TEST_F(Decoder, StartedRaisesItsFlagThenSendsFetch) {
  link.Receive(Message(R"({"event":"started","matchType":1})"));
  EXPECT_TRUE(Snapshot().StartedFlag);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_EQ(StompMessageSerializer().Deserialize(transport.sent[0])["destination"], "/topic/match/fetch");
}

// ---- provideMatch ----

std::string Player(const std::string& id, const std::string& extraUser, const std::string& matrix) {
  // The name is N plus the id without its first and last character, so "r-9" in quotes gives Nr-9.
  // loss is text and win a number, to cover both forms.
  std::string p = R"({"user":{"id":)" + id + R"(,"name":"N)" + id.substr(1, id.size() - 2) +
                  R"(","tag":"T1","level":5,"loss":"2","win":7)" + extraUser + "}";
  // An empty argument leaves the matrix key out, while "[]" writes an empty matrix. The decoder
  // treats the two differently.
  if (!matrix.empty()) p += R"(,"matrix":)" + matrix;
  return p + "}";
}

std::string ProvideMatch(const std::string& players, const std::string& date = "2024-05-07T10:00:00Z") {
  return R"({"event":"provideMatch","match":{"createdDate":")" + date + R"(","players":[)" + players + "]}}";
}

TEST_F(Decoder, ProvideMatchFillsTheRivalAndBothBoards) {
  link.Receive(Message(ProvideMatch(Player(R"("me-1")", "", "[[2,2,0,1,0]]") + "," +
                                    Player(R"("r-9")", R"(,"avatar":"11")", "[[0,1,2,1,0,9],[2,2,2,2,2]]"))));
  const MatchState s = Snapshot();
  // The values follow the field order of OtherPlayerInfo: win 7 comes before loss 2, although the
  // JSON lists loss first, and the avatar text "11" becomes 11.
  EXPECT_EQ(s.OtherPlayer, (OtherPlayerInfo{"r-9", "Nr-9", 5, "T1", 7, 2, 11}));
  EXPECT_EQ(s.StartTime, std::chrono::sys_days(std::chrono::year(2024) / 5 / 7) + std::chrono::hours(10));
  ASSERT_EQ(s.OwnPlayerRows.size(), 1u);
  EXPECT_EQ(Codes(s.OwnPlayerRows[0]), (std::vector<int>{2, 2, 0, 1, 0}));
  ASSERT_EQ(s.RivalPlayerRows.size(), 2u);
  EXPECT_EQ(Codes(s.RivalPlayerRows[0]), (std::vector<int>{0, 1, 2, 1, 0}));  // the first five codes
  EXPECT_TRUE(s.LoadOwnMatrix);
  EXPECT_TRUE(s.LoadRivalMatrix);
}

TEST_F(Decoder, ProvideMatchCases) {
  struct Case {
    const char* label;
    std::string body;
    std::function<void(const MatchState&)> check;
    std::string user = "me-1";
  };
  const std::vector<Case> cases = {
      {"a match just formed: lists emptied, no flags",
       ProvideMatch(Player(R"("me-1")", "", "") + "," + Player(R"("r-9")", "", "")),
       [](const MatchState& s) {
         EXPECT_TRUE(s.OwnPlayerRows.empty());
         EXPECT_TRUE(s.RivalPlayerRows.empty());
         EXPECT_FALSE(s.LoadOwnMatrix);
         EXPECT_FALSE(s.LoadRivalMatrix);
         EXPECT_EQ(s.OtherPlayer.Id, "r-9");
       }},
      {"neither player is me: the second one wins",
       ProvideMatch(Player(R"("a-1")", "", "[[1,1,1,1,1]]") + "," + Player(R"("b-2")", "", "[[0,0,0,0,0]]")),
       [](const MatchState& s) {
         EXPECT_EQ(s.OtherPlayer.Id, "b-2");
         ASSERT_EQ(s.RivalPlayerRows.size(), 1u);
         EXPECT_EQ(s.RivalPlayerRows[0].Row, (std::vector<int>{0, 0, 0, 0, 0}));
         EXPECT_TRUE(s.LoadRivalMatrix);
         EXPECT_FALSE(s.LoadOwnMatrix);
         EXPECT_EQ(s.OwnPlayerRows.size(), 3u);  // untouched
       }},
      {"rival without avatar keeps the previous one", ProvideMatch(Player(R"("r-9")", "", "")),
       [](const MatchState& s) { EXPECT_EQ(s.OtherPlayer.Avatar, 4); }},
      {"rows of texts or with blanks read as plain ones",
       ProvideMatch(Player(R"("r-9")", "", R"([["2","1","0","0","2"],[ 1, 0,2,2 ,2],[0,1,2,1,"0"]])")),
       [](const MatchState& s) {
         EXPECT_EQ(s.RivalPlayerRows,
                   (std::vector<Rows>{Rows{{2, 1, 0, 0, 2}}, Rows{{1, 0, 2, 2, 2}}, Rows{{0, 1, 2, 1, 0}}}));
       }},
      {"empty matrix still raises the flag", ProvideMatch(Player(R"("r-9")", "", "[]")),
       [](const MatchState& s) {
         EXPECT_TRUE(s.RivalPlayerRows.empty());
         EXPECT_TRUE(s.LoadRivalMatrix);
       }},
      {"numeric id compared as text", ProvideMatch(Player("17", "", "[[2,2,2,2,2]]")),
       [](const MatchState& s) {
         EXPECT_TRUE(s.LoadOwnMatrix);
         EXPECT_EQ(s.OtherPlayer.Id, "old");
       },
       "17"},
      {"date with an offset", ProvideMatch(Player(R"("r-9")", "", ""), "2024-05-07T13:30:00+03:30"),
       [](const MatchState& s) {
         EXPECT_EQ(s.StartTime, std::chrono::sys_days(std::chrono::year(2024) / 5 / 7) + std::chrono::hours(10));
       }},
      {"date without a zone is local time", ProvideMatch(Player(R"("r-9")", "", ""), "2024-05-07T10:00:00.250"),
       [](const MatchState& s) { EXPECT_EQ(s.StartTime, *platform::ParseIso8601("2024-05-07T10:00:00.250")); }},
  };
  for (const Case& c : cases) {
    Set([&](MatchState& s) {
      s.username = c.user;
      s.OtherPlayer = OtherPlayerInfo{"old", "Old", 1, "T0", 0, 0, 4};
      s.OwnPlayerRows.assign(3, Rows{{1, 0, 0, 0, 0}});
      s.RivalPlayerRows.assign(2, Rows{{1, 0, 0, 0, 0}});
      s.LoadOwnMatrix = s.LoadRivalMatrix = false;
    });
    link.Receive(Message(c.body));
    SCOPED_TRACE(c.label);
    c.check(Snapshot());
  }
}

// ---- Abandon at that point ----

TEST_F(Decoder, AFailedReadAbandonsTheMessageWhereItStands) {
  // Decoding writes field by field with no rollback. The expected record therefore holds what came
  // before the bad value, and the flags, which are raised last, stay down.
  struct Case {
    const char* label;
    std::string body;
    std::function<void(MatchState&)> expect;  // what was written before the failure
  };
  auto nothing = [](MatchState&) {};
  const std::vector<Case> cases = {
      {"body not JSON", "{\"event\":", nothing},
      {"body a JSON array", "[1,2]", nothing},
      {"body empty", "", nothing},
      {"missing flag", R"({"event":"submitted","entity":[1,1,1,1,1]})", nothing},
      {"flag that is no boolean", R"({"event":"submitted","me":"yes","entity":[1,1,1,1,1]})", nothing},
      {"code that is no number: nothing of the row is written",
       R"({"event":"submitted","me":true,"entity":[1,"x",1,1,1]})", nothing},
      {"entity not an array", R"({"event":"validated","entity":"22222"})", nothing},
      {"victory without lvl2: answer and lvl1 stay, no Win",
       R"({"event":"victory","current":true,"answer":"واژه","lvl1":3,"xp1":1,"xp2":2})",
       [](MatchState& s) {
         // The order is answer, lvl1, lvl2, xp1, xp2. The missing lvl2 stops it after two writes,
         // so the valid xp1 and xp2 are not stored either.
         s.AnswerWord = "واژه";
         s.CurrentLevel = 3;
       }},
      {"victory with a fraction for xp2",
       R"({"event":"victory","current":true,"answer":"a","lvl1":1,"lvl2":2,"xp1":3,"xp2":4.5})",
       [](MatchState& s) {
         // 4.5 is refused and not rounded, so the four earlier values stay and Win is not raised.
         s.AnswerWord = "a";
         s.CurrentLevel = 1;
         s.NextLevel = 2;
         s.CurrentXp = 3;
       }},
      {"draw, current, without answer", R"({"event":"draw","current":true})", nothing},
      {"submitted: row and answer written, then a bad done",
       R"({"event":"submitted","me":true,"entity":[0,1,0,1,0],"answer":"کتاب","done":"maybe"})",
       [](MatchState& s) {
         // done is read after the row and the answer are stored but before the flags, so even
         // OwnsubmittedFlag stays down.
         s.OwnResult = {0, 1, 0, 1, 0};
         s.OwnPlayerRows.push_back({{0, 1, 0, 1, 0}});
         s.AnswerWord = "کتاب";
       }},
      {"provideMatch: own rows kept, rival half written, no flag",
       ProvideMatch(Player(R"("me-1")", "", "[[2,2,2,2,2]]") + "," +
                    R"({"user":{"id":"r-9","name":"Rival","tag":"T9","level":"high","loss":0,"win":0}})"),
       [](MatchState& s) {
         // The date is written first, then the players in turn. The rival stops at the level
         // "high", after id, name and tag. LoadOwnMatrix is still down although the own rows are
         // complete, since the flags wait for both players.
         s.StartTime = std::chrono::sys_days(std::chrono::year(2024) / 5 / 7) + std::chrono::hours(10);
         s.OwnPlayerRows = {Rows{{2, 2, 2, 2, 2}}};
         s.OtherPlayer.Id = "r-9";
         s.OtherPlayer.Displayname = "Rival";
         s.OtherPlayer.FriendCode = "T9";
       }},
      {"provideMatch: a row of four codes stops after the rows before it",
       ProvideMatch(Player(R"("me-1")", "", "[[1,1,1,1,1],[2,2,2,2]]")),
       [](MatchState& s) {
         // Rows are appended one by one, so the full first row stays when the second turns out to
         // have four codes.
         s.StartTime = std::chrono::sys_days(std::chrono::year(2024) / 5 / 7) + std::chrono::hours(10);
         s.OwnPlayerRows = {Rows{{1, 1, 1, 1, 1}}};
       }},
      {"provideMatch: a date that is no date", ProvideMatch(Player(R"("r-9")", "", ""), "07/05/2024"), nothing},
      {"provideMatch: a date beyond the clock's years",
       ProvideMatch(Player(R"("r-9")", "", ""), "2826-05-07T10:00:00Z"), nothing},
      {"provideMatch: players missing", R"({"event":"provideMatch","match":{"createdDate":"2024-01-01"}})",
       [](MatchState& s) { s.StartTime = *platform::ParseIso8601("2024-01-01"); }},
      {"hinted: letter written, position missing", R"({"event":"hinted","hint":["2","ب"]})",
       [](MatchState& s) { s.HintCorrectWord = "ب"; }},
      {"hinted: no hint array", R"({"event":"hinted"})", nothing},
      {"event name that is an object", R"({"event":{"a":1}})", nothing},
  };
  for (const Case& c : cases) {
    // Resets the fields that the cases may write and leaves the ids alone. A flag raised by
    // mistake still shows, because the expected record is copied before the message.
    Set([](MatchState& s) {
      s.OwnPlayerRows.clear();
      s.OwnResult.clear();
      s.AnswerWord.clear();
      s.OtherPlayer = {};
      s.StartTime = {};
      s.CurrentLevel = s.NextLevel = s.CurrentXp = s.NextXp = 0;
      s.HintCorrectWord.clear();
      s.HintCorrectWordIndex = -1;
    });
    MatchState expected = Snapshot();
    c.expect(expected);
    // A new capture for each case ties the "Error! " line to this message and not to an earlier
    // one.
    platform::Log::Capture log;
    link.Receive(Message(c.body));
    EXPECT_EQ(Snapshot(), expected) << c.label;
    EXPECT_TRUE(log.Contains("Error! ")) << c.label;
  }
  // The link keeps decoding after a failure.
  link.Receive(Message(R"({"event":"canceled"})"));
  EXPECT_TRUE(Snapshot().CanceledFlag);
}

// ---- The error queue ----

TEST_F(Decoder, ErrorQueueMessages) {
  // The last three fields are the expected outcome. logsError separates a message that is ignored
  // quietly from one that is abandoned, since both leave the record as it was.
  struct Case {
    const char* label;
    std::string subscription;
    std::string body;
    bool wrongWord;
    bool generalError;
    bool logsError;
  };
  const std::vector<Case> cases = {
      {"wrong word", "err-sub", R"({"entity":"match","type":"wrong_word"})", true, false, false},
      {"another subscription is ignored", "match-sub", R"({"entity":"match","type":"wrong_word"})", false, false,
       false},
      {"no subscription header is ignored", "", R"({"entity":"server","type":"down"})", false, false, false},
      {"room not ready ignored", "err-sub", R"({"entity":"room","type":"notready"})", false, false, false},
      {"room full ignored", "err-sub", R"({"entity":"room","type":"full"})", false, false, false},
      {"other room error: general error", "err-sub", R"({"entity":"room","type":"closed"})", false, true, false},
      {"other match error: general error", "err-sub", R"({"entity":"match","type":"expired"})", false, true, false},
      {"other entity: general error without a type", "err-sub", R"({"entity":"user"})", false, true, false},
      {"no entity: abandoned", "err-sub", R"({"type":"wrong_word"})", false, false, true},
      {"room without type: abandoned", "err-sub", R"({"entity":"room"})", false, false, true},
  };
  for (const Case& c : cases) {
    // The link is shared, so a flag raised by one case would otherwise hide that the next raised
    // none.
    Set([](MatchState& s) { s.wrong_wordFlag = s.GeneralErrorRequested = false; });
    const MatchState before = Snapshot();
    platform::Log::Capture log;
    // For an empty subscription the header is left out entirely, since Message would write one
    // with no value.
    std::string frame =
        c.subscription.empty() ? "MESSAGE\ndestination:/x\n\n" + c.body + "\0"s : Message(c.body, c.subscription);
    link.Receive(frame);
    // Apart from the two flags taken from the table, the record must equal the earlier one.
    MatchState expected = before;
    expected.wrong_wordFlag = c.wrongWord;
    expected.GeneralErrorRequested = c.generalError;
    EXPECT_EQ(Snapshot(), expected) << c.label;
    EXPECT_EQ(log.Contains("Error! "), c.logsError) << c.label;
  }
}

// ---- ResetFlags ----

TEST_F(Decoder, ResetFlagsClearsOneMatchAndKeepsTheRest) {
  // Gives the fields values unlike their defaults, so that a cleared field and a kept one look
  // different afterwards.
  Set([](MatchState& s) {
    s.StartedFlag = s.OwnsubmittedFlag = s.RivalsubmittedFlag = s.wrong_wordFlag = true;
    s.NotifWin = s.NotifLose = s.NotifDraw = s.Win = s.Lose = s.Draw = true;
    s.NoMoreTry = s.NoMoreTryLose = s.findword = s.winafterloss = s.MachSub = true;
    s.LoadOwnMatrix = s.LoadRivalMatrix = s.HintCorrectFlag = s.HintWrongFlag = s.HintIncludedFlag = true;
    s.Done = s.Defeat = s.CanceledFlag = s.GeneralErrorRequested = true;
    s.OwnResult = s.RivalResult = {1, 2};
    s.OwnPlayerRows = s.RivalPlayerRows = {Rows{{1, 1, 1, 1, 1}}};
    s.AnswerWord = "a";
    s.Answertemp = "b";
    s.HintWrongWords = s.HintIncludedWords = {"x"};
    s.HintCorrectWord = "c";
    s.HintCorrectWordIndex = 2;
    s.OtherPlayer.Id = "r";
    s.StartTime = platform::WallTime{std::chrono::hours(5)};
    s.ActiveLeagueIndex = 2;
    s.CurrentLevel = s.NextLevel = s.CurrentXp = s.NextXp = 9;
  });
  // Copied before the reset. What is not changed below must survive: among others StartedFlag,
  // wrong_wordFlag, the Notif flags, CanceledFlag, the rival, the start time and the levels.
  MatchState expected = Snapshot();
  expected.OwnsubmittedFlag = expected.RivalsubmittedFlag = expected.Win = expected.Lose = expected.Draw = false;
  expected.NoMoreTry = expected.NoMoreTryLose = expected.findword = expected.winafterloss = false;
  expected.MachSub = expected.LoadOwnMatrix = expected.LoadRivalMatrix = false;
  // The hint flags and the two letter lists are cleared, but HintCorrectWord and its index keep
  // their values.
  expected.HintCorrectFlag = expected.HintWrongFlag = expected.HintIncludedFlag = false;
  expected.Done = expected.Defeat = false;
  expected.OwnResult.clear();
  expected.RivalResult.clear();
  expected.OwnPlayerRows.clear();
  expected.RivalPlayerRows.clear();
  expected.AnswerWord.clear();
  expected.Answertemp.clear();
  expected.HintWrongWords.clear();
  expected.HintIncludedWords.clear();
  link.ResetFlags();
  EXPECT_EQ(Snapshot(), expected);
}

// ---- Data before flags, across threads ----

TEST(DecoderThreads, AFlagSeenByAnotherThreadComesWithAllItsData) {
  TransportScript transport;
  SocketHandler link(LinkOptions{"game.example:443"}, ScriptedTransports(transport));
  constexpr int kMessages = 2000;
  std::atomic<bool> done{false};
  std::thread receiver([&] {
    for (int i = 1; i <= kMessages; ++i) {
      const std::string n = std::to_string(i);
      // Message n carries the same number in all five fields, so a mix of two messages shows up as
      // values that disagree.
      link.Receive(Message(R"({"event":"victory","current":true,"answer":"w)" + n + R"(","lvl1":)" + n + R"(,"lvl2":)" +
                           n + R"(,"xp1":)" + n + R"(,"xp2":)" + n + "}"));
    }
    done = true;
  });
  int seen = 0;
  int last = 0;
  bool consistent = true;
  // Bounds the polling loop, so it ends even if the receiver never reports that it is done.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // Read before the record is looked at. Once it is true, one more look still follows, so the
    // flag of the last message cannot be missed.
    const bool finished = done;
    link.WithState([&](MatchState& s) {
      if (!s.Win) return;
      s.Win = false;  // the dispatcher's order: clear, then copy
      const int n = s.CurrentLevel;
      // Numbers may be skipped but must rise: 3 then 7 is fine, while 3 then 3 means the flag was
      // seen without its new data.
      consistent = consistent && n > last && s.AnswerWord == "w" + std::to_string(n) && s.NextLevel == n &&
                   s.CurrentXp == n && s.NextXp == n;
      last = n;
      ++seen;
    });
    if (finished) break;
  }
  receiver.join();
  EXPECT_TRUE(consistent);
  // Several messages can fall between two looks and share one flag, so no exact count is expected.
  EXPECT_GT(seen, 0);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace wr::match
