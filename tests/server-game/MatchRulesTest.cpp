// The game rules as the phone sees them: matchmaking, fees, words, deciding a match,
// results, playing on after a loss, hints and single-player. Time is virtual.

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "GameFakes.h"

namespace wrs::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The only answer in the test lexicon, so every match has this word whatever the seed. Its five
// letters all differ, which the hint tests rely on.
const std::string kAnswer = "ستاره";
// Twelve five-letter words that are in the dictionary but are not the answer, so each one uses up
// a row. Tests pick them by index, and ten are needed to fill a player's rows.
const std::vector<std::string> kMiss = {"باران", "پرنده", "آسمان", "مدرسه", "شیرین", "انگور",
                                        "گیلاس", "نارنج", "بادام", "خرگوش", "کبوتر", "گنجشک"};

// Scores with the game's own ScoreGuess, so these tests check which row is sent and to whom, not
// whether the scoring is right. The guess must parse, since the result is dereferenced unchecked.
json Entity(const std::string& guess) {
  const auto s = ScoreGuess(*ParseWord(guess), *ParseWord(kAnswer));
  return json(std::vector<int>(s.begin(), s.end()));
}

// Runs the real match service on a fake store and a manual clock: nothing that depends on time
// happens until a test calls timers_->Advance().
class MatchTest : public ::testing::Test {
protected:
  MatchTest() : timers_(std::make_shared<ManualTimerQueue>()) {
    auto dict = kMiss;
    dict.push_back(kAnswer);
    dict.push_back("سیاره");  // four letters in place
    lexicon_ = std::make_shared<const Lexicon>(Lexicon::FromTexts(dict, {kAnswer}));
    for (const char* id : {"alice", "bob", "carol"}) store_.AddPlayer(id, 500);
    MatchServiceOptions o;
    // A fixed seed and equal shortest and longest row times make the bot's pace the same on each
    // run: one row every 10 seconds, after a wait of 8 seconds for a human rival.
    o.seed = 11;
    o.botWait = 8s;
    o.botMinRow = o.botMaxRow = 10s;
    service_ = MakeMatchService(store_, o, lexicon_, timers_);
  }

  // The vector holds pointers, so the returned reference stays valid when later connections make
  // it grow. It ends with phones_.clear().
  Phone& Connect(const std::string& id) {
    phones_.push_back(std::make_unique<Phone>(*service_, id));
    phones_.back()->Connect();
    return *phones_.back();
  }
  // Two connected players in one league match; their event lists start empty.
  std::pair<Phone*, Phone*> Pair(int league = 0) {
    // Alice starts first and so is side 0 in the match and in the stored result; bob is side 1.
    // The checks use EXPECT because ASSERT works only in functions that return void.
    auto& a = Connect("alice");
    auto& b = Connect("bob");
    a.Start(league);
    b.Start(league);
    EXPECT_EQ(a.EventNames(), std::vector<std::string>{"started"});
    EXPECT_EQ(b.EventNames(), std::vector<std::string>{"started"});
    a.Take();
    b.Take();
    return {&a, &b};
  }
  // Sends kMiss[from] to kMiss[from + n - 1], so from + n must not exceed 12.
  static void Misses(Phone& p, int n, int from = 0) {
    for (int i = 0; i < n; ++i) p.Submit(kMiss[static_cast<std::size_t>(from + i)]);
  }
  // The newest event since the last Take(), or a null value when there is none, which then fails
  // the comparison instead of crashing.
  static json Last(Phone& p) {
    auto e = p.Events();
    return e.empty() ? json() : e.back();
  }
  // Tests compare whole objects, so a row that carries an unexpected "done" or "answer" fails too.
  static json Own(const std::string& guess) {
    return {{"event", "submitted"}, {"me", true}, {"entity", Entity(guess)}};
  }
  static json Rival(const std::string& guess) {
    return {{"event", "submitted"}, {"me", false}, {"entity", Entity(guess)}};
  }
  // `current` is false when the player has since moved on to another match.
  static json Result(const char* event, bool current = true) {
    return {{"event", event}, {"current", current}, {"answer", kAnswer}};
  }
  // The fields ending in 1 are the values before the match, those ending in 2 the values after it.
  // A first win goes from 40 to 120 XP and stays at level 3.
  static json Victory(int lvl1, int lvl2, int xp1, int xp2, bool current = true) {
    auto v = Result("victory", current);
    v["lvl1"] = lvl1;
    v["lvl2"] = lvl2;
    v["xp1"] = xp1;
    v["xp2"] = xp2;
    return v;
  }

  // Members are destroyed in reverse order, and this order matters: the phones close their
  // sessions while the service still exists, and the service goes before the store it was given.
  FakeStore store_;
  std::shared_ptr<ManualTimerQueue> timers_;
  std::shared_ptr<const Lexicon> lexicon_;
  std::unique_ptr<MatchService> service_;
  std::vector<std::unique_ptr<Phone>> phones_;
};

TEST_F(MatchTest, PairsTwoWaitingPlayersOfOneLeague) {
  auto& a = Connect("alice");
  auto& b = Connect("bob");
  auto& c = Connect("carol");
  a.Start(0);
  b.Start(1);
  EXPECT_TRUE(a.Events().empty()) << "alone in league 0";
  c.Start(0);
  EXPECT_EQ(a.EventNames(), std::vector<std::string>{"started"});
  EXPECT_EQ(c.EventNames(), std::vector<std::string>{"started"});
  EXPECT_TRUE(b.Events().empty()) << "league 1 is another queue";
  EXPECT_EQ(store_.Matches(), 1);
  // 500 less the league 0 fee of 10. Bob, still waiting in league 1, has not formed a match.
  EXPECT_EQ(store_.Gold("alice"), 490);
  EXPECT_EQ(store_.Gold("carol"), 490);

  a.Take();
  a.Fetch();
  const auto pm = Last(a);
  ASSERT_EQ(pm["event"], "provideMatch");
  const auto& match = pm["match"];
  EXPECT_TRUE(std::regex_match(match["createdDate"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  ASSERT_EQ(match["players"].size(), 2u);
  const auto& u = match["players"][0]["user"];
  EXPECT_EQ(u["id"], "alice");
  EXPECT_EQ(u["name"], "name-alice");
  for (const char* k : {"tag", "level", "loss", "win", "avatar"}) EXPECT_TRUE(u.contains(k)) << k;
  EXPECT_EQ(match["players"][1]["user"]["id"], "carol");
  EXPECT_FALSE(match["players"][0].contains("matrix")) << "a fresh match has no matrix";

  // Mid-match, a fetch carries every player's rows so far.
  a.Submit(kMiss[0]);
  a.Fetch();
  const auto mid = Last(a)["match"]["players"];
  EXPECT_EQ(mid[0]["matrix"], json::array({Entity(kMiss[0])}));
  // Carol has no rows, but once anyone has played her matrix is sent as an empty list instead of
  // being left out.
  EXPECT_EQ(mid[1]["matrix"], json::array());
}

TEST_F(MatchTest, ABotJoinsWhenNobodyComes) {
  auto& b = Connect("bob");
  b.Start(1);
  // Just short of the 8 second wait; the next step takes the clock to 8.1.
  timers_->Advance(7.9);
  EXPECT_TRUE(b.Events().empty());
  timers_->Advance(0.2);
  EXPECT_EQ(b.EventNames(), std::vector<std::string>{"started"});
  EXPECT_EQ(store_.Gold("bob"), 450);
  b.Take();
  b.Fetch();
  const auto players = Last(b)["match"]["players"];
  ASSERT_EQ(players.size(), 2u);
  const auto& bot = players[1]["user"];
  // rfind with position 0 looks only at the start of the string, so this checks the prefix.
  EXPECT_EQ(bot["id"].get<std::string>().rfind("bot-", 0), 0u);
  EXPECT_TRUE(bot.contains("avatar"));
  // The bot plays its rows at its pace; each comes as a rival row.
  b.Take();
  timers_->Advance(10.0);
  ASSERT_EQ(b.Events().size(), 1u);
  EXPECT_EQ(b.Events()[0]["me"], false);
  // Bob plays no row, so even a find by the bot leaves the match open until league 1's 150 seconds
  // are over. Bob then loses if the bot found the word and draws if it did not.
  timers_->Advance(200.0);
  const auto names = b.EventNames();
  ASSERT_FALSE(names.empty());
  const auto& last = names.back();
  EXPECT_TRUE(last == "defeat" || last == "draw") << last;
  ASSERT_EQ(store_.Finished().size(), 1u);
  EXPECT_EQ(store_.Finished()[0].sides.size(), 1u) << "only the human is written";
  EXPECT_EQ(store_.Finished()[0].sides[0].rivalId, bot["id"]);
}

// Whatever the league, a bot's level is near its rival's: a gold-league newcomer meets a
// newcomer's level, a veteran a veteran's.
TEST_F(MatchTest, ABotsLevelIsNearItsRivalsOwn) {
  struct Case {
    const char* id;
    int level;
  };
  for (const Case& c : {Case{"newcomer", 1}, Case{"veteran", 20}}) {
    SCOPED_TRACE(c.id);
    store_.AddPlayer(c.id, 1000, c.level);
    auto& p = Connect(c.id);
    std::set<int> levels;
    for (int match = 0; match < 6; ++match) {
      p.Start(2);
      timers_->Advance(8.1);
      p.Take();
      p.Fetch();
      const int level = Last(p)["match"]["players"][1]["user"]["level"];
      EXPECT_GE(level, std::max(1, c.level - 2));
      EXPECT_LE(level, c.level + 2);
      levels.insert(level);
      timers_->Advance(300.0);  // the match ends on the clock
      p.Take();
    }
    EXPECT_GT(levels.size(), 1u) << "drawn, not fixed";
  }
}

TEST_F(MatchTest, CancelAndAbsenceLeaveTheQueue) {
  auto& a = Connect("alice");
  a.Start(0);
  a.Cancel();
  EXPECT_EQ(a.EventNames(), std::vector<std::string>{"canceled"});
  // Well past the 8 second bot wait, so a player left in the queue would have been given a match
  // by now.
  timers_->Advance(20);
  EXPECT_EQ(a.EventNames(), std::vector<std::string>{"canceled"}) << "no bot after a cancel";

  a.Take();
  a.Start(0);
  a.Send("/topic/matcher/absent");
  EXPECT_EQ(a.EventNames(), std::vector<std::string>{"canceled"});
  auto& b = Connect("bob");
  b.Start(0);
  EXPECT_TRUE(b.Events().empty()) << "an absent player is not paired";
  // Bob is still waiting in league 0, so a match would form here if coming back put alice in the
  // queue again.
  a.Send("/topic/rooms/present");
  EXPECT_EQ(store_.Matches(), 0);
}

TEST_F(MatchTest, TheFeeIsTakenWithTheMatchOrNotAtAll) {
  auto& a = Connect("alice");
  auto& b = Connect("bob");
  // Below the league 1 fee of 50. The start is refused at once and bob is not queued, so no bot
  // turns up for him later either.
  store_.SetGold("bob", 20);
  b.Start(1);
  ASSERT_EQ(b.Errors().size(), 1u);
  EXPECT_EQ(b.Errors()[0], json({{"entity", "match"}, {"type", "no_gold"}}));
  timers_->Advance(20);
  EXPECT_TRUE(b.Events().empty());

  // Alice's gold drops while she waits: forming the match fails for her, Bob keeps his
  // gold and goes on waiting, and then gets a bot.
  store_.SetGold("bob", 500);
  a.Start(1);
  // Alice had enough gold when she joined the queue; the fee is checked again when bob's start
  // forms the match.
  store_.SetGold("alice", 10);
  b.Start(1);
  EXPECT_TRUE(a.Events().empty());
  EXPECT_TRUE(b.Events().empty());
  ASSERT_EQ(a.Errors().size(), 1u);
  EXPECT_EQ(a.Errors()[0]["type"], "no_gold");
  EXPECT_EQ(store_.Matches(), 0);
  EXPECT_EQ(store_.Gold("bob"), 500);
  EXPECT_EQ(store_.Gold("alice"), 10);
  timers_->Advance(8.1);
  EXPECT_EQ(b.EventNames(), std::vector<std::string>{"started"});
  EXPECT_EQ(store_.Gold("bob"), 450);
  EXPECT_TRUE(a.Events().empty());
}

// With the disk full no match can be written: every player hears that it could not be
// made, none waits on for a bot whose match could never be written either, and the log
// says why.
TEST_F(MatchTest, AMatchTheStoreCannotWriteIsRefusedOnceAndLogged) {
  auto& a = Connect("alice");
  auto& b = Connect("bob");
  auto& c = Connect("carol");
  store_.FailWrites("database or disk is full");
  const json notCreated = {{"entity", "match"}, {"type", "not_created"}};
  ::testing::internal::CaptureStderr();
  a.Start(0);
  timers_->Advance(8.1);  // a bot comes
  b.Start(1);
  c.Start(1);  // paired with Bob
  timers_->Advance(60);
  const std::string log = ::testing::internal::GetCapturedStderr();
  for (Phone* p : {&a, &b, &c}) {
    SCOPED_TRACE(p->Id());
    EXPECT_EQ(p->Errors(), std::vector<json>{notCreated});
    EXPECT_TRUE(p->Events().empty());
  }
  EXPECT_EQ(store_.CreateAttempts(), 2) << "tried once per match, not again at every bot wait";
  EXPECT_NE(log.find("storage failed forming match"), std::string::npos) << log;
  EXPECT_NE(log.find("database or disk is full"), std::string::npos) << log;
}

TEST_F(MatchTest, WrongWordsUseNoRow) {
  auto& a = Connect("alice");
  a.Start(3);
  a.Take();
  // In turn: Latin letters, four letters, six letters, five letters that are not in the
  // dictionary, and nothing at all.
  for (const std::string w : {"abcde", "ستار", "ستارهه", "سسسسس", ""}) a.Submit(w);
  EXPECT_TRUE(a.Events().empty());
  ASSERT_EQ(a.Errors().size(), 5u);
  for (const auto& e : a.Errors()) EXPECT_EQ(e, json({{"entity", "match"}, {"type", "wrong_word"}}));
  a.Submit("شيرين");  // Arabic yeh, folded
  EXPECT_EQ(Last(a), Own("شیرین"));
  // These include kMiss[4], the word just played in its folded form: playing a word again is
  // allowed and uses another row. That makes nine rows in all.
  Misses(a, 8);
  EXPECT_EQ(a.Events().size(), 9u);
  a.Submit(kMiss[9]);  // the tenth row decides
  // Ten rows and then the result.
  EXPECT_EQ(a.Events().size(), 11u);
}

TEST_F(MatchTest, FewerRowsWin) {
  auto [a, b] = Pair();
  Misses(*a, 2);
  a->Submit(kAnswer);
  auto found = Own(kAnswer);
  found["done"] = true;
  EXPECT_EQ(Last(*a), found) << "found while the rival may still do better";
  // Alice found it in her third row and bob has used none, so he can still win with a find in row
  // 1 or 2. He does it in row 2.
  b->Submit(kMiss[5]);
  b->Submit(kAnswer);
  const auto be = b->Events();
  // Three rival rows, two of his own, then the result. Alice likewise gets three own rows, two
  // rival rows and the result.
  ASSERT_EQ(be.size(), 6u);
  EXPECT_EQ(be[4], Own(kAnswer)) << "a deciding row carries no done";
  EXPECT_EQ(be[5], Victory(3, 3, 40, 120));
  const auto ae = a->Events();
  ASSERT_EQ(ae.size(), 6u);
  EXPECT_EQ(ae[3], Rival(kMiss[5]));
  EXPECT_EQ(ae[4], Rival(kAnswer));
  EXPECT_EQ(ae[5], Result("defeat"));
  const auto o = store_.Finished().at(0);
  EXPECT_EQ(o.answer, kAnswer);
  ASSERT_EQ(o.sides.size(), 2u);
  EXPECT_EQ(o.sides[0].playerId, "alice");
  EXPECT_EQ(o.sides[0].outcome, "defeat");
  EXPECT_EQ(o.sides[0].rivalId, "bob");
  EXPECT_EQ(o.sides[0].rivalName, "name-bob");
  EXPECT_EQ(o.sides[1].outcome, "victory");
  // Runs past the end of league 0's 180 seconds: the clock must not decide a finished match a
  // second time.
  timers_->Advance(500);
  EXPECT_EQ(store_.Finished().size(), 1u) << "decided once";
  EXPECT_EQ(a->Events().size(), 6u);
}

TEST_F(MatchTest, EqualRowsDraw) {
  auto [a, b] = Pair();
  a->Submit(kMiss[0]);
  a->Submit(kAnswer);
  EXPECT_EQ(Last(*a)["done"], true);
  // Both find it in row 2. Bob's first miss leaves the match open because his second row can still
  // equal alice's.
  b->Submit(kMiss[1]);
  b->Submit(kAnswer);
  const auto be = b->Events();
  ASSERT_EQ(be.size(), 5u);
  EXPECT_EQ(be[3], Own(kAnswer));
  EXPECT_EQ(be[4], Result("draw"));
  EXPECT_EQ(Last(*a), Result("draw"));
  EXPECT_EQ(store_.Finished().at(0).sides[0].outcome, "draw");
}

TEST_F(MatchTest, ALoneFinderWinsAndTheLoserPlaysOn) {
  auto [a, b] = Pair();
  // Playing on is for a match that is already decided, so this is refused while bob is still in
  // the game.
  b->Validate(kMiss[0], kAnswer);
  EXPECT_EQ(b->Errors().back()["type"], "not_decided");
  a->Submit(kAnswer);
  auto found = Own(kAnswer);
  found["done"] = true;
  EXPECT_EQ(Last(*a), found);
  // Alice found it in row 1, so bob's first row without the answer settles the match.
  b->Submit(kMiss[0]);
  EXPECT_EQ(Last(*a), Victory(3, 3, 40, 120));
  const auto be = b->Events();
  ASSERT_EQ(be.size(), 3u);
  EXPECT_EQ(be[1], Own(kMiss[0]));
  EXPECT_EQ(be[2], Result("defeat"));

  b->Take();
  // Validate takes a word and the answer the phone was told. The first call is accepted, the
  // second names the wrong answer, the third is not a word, and the fourth finds it, after which
  // no further row is allowed.
  b->Validate(kMiss[1], kAnswer);
  b->Validate(kMiss[2], "باران");
  b->Validate("سسسسس", kAnswer);
  b->Validate(kAnswer, kAnswer);
  const auto ve = b->Events();
  ASSERT_EQ(ve.size(), 2u);
  EXPECT_EQ(ve[0], json({{"event", "validated"}, {"entity", Entity(kMiss[1])}}));
  EXPECT_EQ(ve[1], json({{"event", "validated"}, {"entity", Entity(kAnswer)}}));
  const auto errs = b->Errors();
  ASSERT_EQ(errs.size(), 2u);
  EXPECT_EQ(errs[0]["type"], "wrong_answer");
  EXPECT_EQ(errs[1]["type"], "wrong_word");
  b->Validate(kMiss[3], kAnswer);
  EXPECT_EQ(b->Errors().back()["type"], "no_rows") << "found after the loss";
  a->Validate(kMiss[3], kAnswer);
  EXPECT_EQ(a->Errors().back()["type"], "no_rows") << "the winner has found it";
  a->Fetch();
  // One submitted row and the two validated ones; the refused calls left nothing behind.
  EXPECT_EQ(Last(*a)["match"]["players"][1]["matrix"].size(), 3u) << "rows played on are kept";
}

TEST_F(MatchTest, AResultDecidedWhileThePlayerIsAwayComesWithTheirNextSession) {
  auto [a, b] = Pair();
  a->Submit(kMiss[0]);
  // Her one missed row still counts, so bob's find in his first row decides the match while she is
  // away.
  a->Session().OnClosed();  // alice's link drops
  b->Submit(kAnswer);
  ASSERT_EQ(Last(*b), Victory(3, 3, 40, 120));

  // The result waits for a subscription of the new session, then comes once.
  auto& again = *phones_.emplace_back(std::make_unique<Phone>(*service_, "alice"));
  // Connects by hand, because Phone::Connect() would subscribe at once and hide the wait for the
  // subscription.
  again.Raw(std::string("CONNECT\naccept-version:1.2\nhost:\n\n") + '\0');
  EXPECT_TRUE(again.Events().empty());
  again.Subscribe("/user/alice/queue/match", "sub-match");
  EXPECT_EQ(again.Events(), std::vector<json>{Result("defeat")});
  auto& third = Connect("alice");
  EXPECT_TRUE(third.Events().empty()) << "delivered once";

  // A player whose session is open when the match is decided has nothing waiting.
  b->Session().OnClosed();
  EXPECT_TRUE(Connect("bob").Events().empty());
}

TEST_F(MatchTest, NobodyFindingItIsADraw) {
  auto [a, b] = Pair();
  Misses(*a, 9);
  a->Submit(kMiss[9]);
  auto last = Own(kMiss[9]);
  last["answer"] = kAnswer;
  EXPECT_EQ(Last(*a), last) << "ten rows used while the rival plays: the answer comes with the row";
  a->Submit(kMiss[10]);
  EXPECT_EQ(a->Errors().back()["type"], "no_rows");
  Misses(*b, 9);
  // Alice's ten rows and nine of his own; her refused eleventh word was not passed on. His tenth
  // row and the draw then make 21.
  EXPECT_EQ(b->Events().size(), 19u);
  b->Submit(kMiss[9]);
  const auto be = b->Events();
  ASSERT_EQ(be.size(), 21u);
  EXPECT_EQ(be[19], Own(kMiss[9])) << "the deciding row carries no answer";
  EXPECT_EQ(be[20], Result("draw"));
  EXPECT_EQ(Last(*a), Result("draw"));
}

TEST_F(MatchTest, TimeUpDecides) {
  {
    auto [a, b] = Pair();
    Misses(*a, 2);
    b->Submit(kMiss[0]);
    // League 0 lasts 180 seconds and the server waits one more, so at 180.5 the match is still
    // open and at 181.5 it is decided.
    timers_->Advance(180.5);
    EXPECT_EQ(Last(*a), Rival(kMiss[0])) << "the server's clock runs a second past the end";
    timers_->Advance(1.0);
    EXPECT_EQ(Last(*a), Result("draw"));
    EXPECT_EQ(Last(*b), Result("draw"));
  }
  // Closes the first pair's sessions, so the second pair connects anew with empty frame lists.
  phones_.clear();
  {
    auto [a, b] = Pair();
    a->Submit(kMiss[0]);
    a->Submit(kAnswer);
    b->Submit(kMiss[0]);
    EXPECT_EQ(b->Events().at(1), Rival(kAnswer));
    // Alice found it in her second row and bob has used one, so only his next row or the clock can
    // settle it.
    EXPECT_EQ(Last(*b), Own(kMiss[0])) << "bob can still draw";
    timers_->Advance(182);
    // XP still starts at 40 because the draw in the first match added none.
    EXPECT_EQ(Last(*a), Victory(3, 3, 40, 120));
    EXPECT_EQ(Last(*b), Result("defeat"));
  }
}

TEST_F(MatchTest, ResultsOfAnOlderMatchAreNotCurrent) {
  auto [a, b] = Pair();
  a->Take();
  // Starting another match does not end the first one; bob plays on against alice, who no longer
  // sends rows to it.
  a->Start(3);
  EXPECT_EQ(a->EventNames(), std::vector<std::string>{"started"});
  b->Submit(kAnswer);
  EXPECT_EQ(a->EventNames(), std::vector<std::string>{"started"})
      << "the old match's rival rows stay off the new match's screen";
  // Enough for the league match with its 180 seconds, but not for alice's single-player match,
  // which lasts 300.
  timers_->Advance(182);
  EXPECT_EQ(Last(*b), Victory(3, 3, 40, 120, true));
  EXPECT_EQ(Last(*a), Result("defeat", false));
  a->Fetch();
  EXPECT_EQ(Last(*a)["match"]["players"].size(), 1u) << "the current match is the new one";
}

TEST_F(MatchTest, HintsOncePerTypeChargedByLeague) {
  auto [a, b] = Pair(1);
  const auto answer = *ParseWord(kAnswer);
  // Type 2 reveals one position: the type as text, the letter, and its index counted from 0.
  // League 1 charges 40 for it, out of the 450 left after the fee.
  a->Hint(2);
  const auto h2 = Last(*a);
  ASSERT_EQ(h2["event"], "hinted");
  ASSERT_EQ(h2["hint"].size(), 3u);
  EXPECT_EQ(h2["hint"][0], "2");
  const int at = h2["hint"][2].get<int>();
  ASSERT_GE(at, 0);
  ASSERT_LT(at, 5);
  EXPECT_EQ(h2["hint"][1], LetterText(answer[static_cast<std::size_t>(at)]));
  EXPECT_EQ(store_.Gold("alice"), 450 - 40);

  a->Hint(2);
  EXPECT_EQ(a->Errors().back()["type"], "hint_used");
  EXPECT_EQ(store_.Gold("alice"), 410) << "no second charge";

  std::set<std::string> letters;
  for (auto l : answer) letters.insert(LetterText(l));
  // Type 1 names two different letters of the answer and costs 20 here.
  a->Hint(1);
  const auto h1 = Last(*a)["hint"];
  ASSERT_EQ(h1.size(), 3u);
  EXPECT_EQ(h1[0], "1");
  for (std::size_t i = 1; i < h1.size(); ++i) EXPECT_TRUE(letters.count(h1[i].get<std::string>()));
  EXPECT_NE(h1[1], h1[2]);
  // Type 0 names five letters that are not in the answer and costs 10 here.
  a->Hint(0);
  const auto h0 = Last(*a)["hint"];
  ASSERT_EQ(h0.size(), 6u);
  EXPECT_EQ(h0[0], "0");
  for (std::size_t i = 1; i < h0.size(); ++i) EXPECT_FALSE(letters.count(h0[i].get<std::string>()));
  EXPECT_EQ(store_.Gold("alice"), 410 - 20 - 10);
  EXPECT_EQ(store_.Hints().size(), 3u);

  // One short of the price of 10, so the hint is refused and the gold stays at 9, as it does for
  // the unknown type below.
  store_.SetGold("bob", 9);
  b->Hint(0);
  EXPECT_EQ(b->Errors().back()["type"], "no_gold");
  EXPECT_TRUE(b->Events().empty()) << "no hint without the gold";
  b->Hint(7);
  EXPECT_EQ(b->Errors().back()["type"], "bad_request");
  EXPECT_EQ(store_.Gold("bob"), 9);
}

TEST_F(MatchTest, EventsBeforeTheSubscriptionWaitForIt) {
  // The client sends a request as soon as the link is open, which may be before its
  // subscriptions arrive; a single-player start is answered at once.
  phones_.push_back(std::make_unique<Phone>(*service_, "alice"));
  Phone& a = *phones_.back();
  a.Raw(std::string("CONNECT\naccept-version:1.2\nhost:\n\n") + '\0');
  a.Start(3);
  EXPECT_TRUE(a.Messages("sub-match").empty());
  // The "started" event was held back for this subscription and is delivered as soon as it
  // arrives.
  a.Subscribe("/user/alice/queue/match", "sub-match");
  EXPECT_EQ(a.EventNames(), std::vector<std::string>{"started"});
}

TEST_F(MatchTest, SinglePlayerWinLossAndTimeUp) {
  auto& a = Connect("alice");
  a.Start(3);
  EXPECT_EQ(a.EventNames(), std::vector<std::string>{"started"}) << "single-player starts at once";
  a.Take();
  a.Fetch();
  EXPECT_EQ(Last(a)["match"]["players"].size(), 1u);
  a.Hint(1);
  // Entry is free, so only the hint's price of 10 is missing from the 500.
  EXPECT_EQ(store_.Gold("alice"), 490) << "single-player hint prices are the fourth list";
  a.Take();
  a.Submit(kMiss[0]);
  a.Submit(kAnswer);
  auto ev = a.Events();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[1], Own(kAnswer)) << "the win follows at once, so no done";
  EXPECT_EQ(ev[2], Victory(3, 3, 40, 120));

  a.Take();
  a.Start(3);
  Misses(a, 10);
  ev = a.Events();
  // No Take() since the start, so this counts "started", ten rows and the result.
  ASSERT_EQ(ev.size(), 12u);
  EXPECT_EQ(ev[10], Own(kMiss[9]));
  EXPECT_EQ(ev[11], Result("draw")) << "a single-player loss opens the final loss panel";
  // The phone is told "draw" but the store gets "defeat"; the two differ on purpose and only in
  // single-player.
  EXPECT_EQ(store_.Finished().back().sides[0].outcome, "defeat");

  a.Take();
  a.Start(3);
  a.Submit(kMiss[0]);
  // Past the 300 seconds of single-player and the extra second the server allows.
  timers_->Advance(301.5);
  EXPECT_EQ(Last(a), Result("draw"));
  EXPECT_EQ(store_.Finished().size(), 3u);
}

TEST_F(MatchTest, LateRowsAndCancelsChangeNothing) {
  auto [a, b] = Pair();
  a->Cancel();
  EXPECT_TRUE(a->Events().empty()) << "a cancel is too late once the match runs";
  a->Submit(kAnswer);
  b->Submit(kMiss[0]);
  EXPECT_EQ(Last(*b), Result("defeat"));
  a->Take();
  // The row is scored and shown to bob himself, but alice hears nothing of it and the stored
  // result stays as it was.
  b->Submit(kMiss[1]);  // sent before bob heard of the defeat
  EXPECT_EQ(Last(*b), Own(kMiss[1]));
  EXPECT_TRUE(a->Events().empty());
  EXPECT_EQ(store_.Finished().size(), 1u);
  EXPECT_EQ(store_.Finished()[0].sides[1].outcome, "defeat");
}

TEST_F(MatchTest, APlayerWhoseSessionClosedIsNotPaired) {
  {
    // Leaving this block destroys the Phone, whose destructor closes the session while alice is
    // still in the queue.
    Phone gone(*service_, "alice");
    gone.Connect();
    gone.Start(0);
  }  // the session closes
  auto& b = Connect("bob");
  b.Start(0);
  EXPECT_TRUE(b.Events().empty());
  timers_->Advance(8.1);
  EXPECT_EQ(b.EventNames(), std::vector<std::string>{"started"});
  // She never entered a match, so no fee was taken.
  EXPECT_EQ(store_.Gold("alice"), 500);
  b.Take();
  b.Fetch();
  EXPECT_EQ(Last(b)["match"]["players"][1]["user"]["id"].get<std::string>().rfind("bot-", 0), 0u);
}

TEST_F(MatchTest, HintsTellWhatThePlayerDoesNotKnowYet) {
  auto& a = Connect("alice");
  a.Start(3);
  // This word differs from the answer only in its second letter, so four positions are known and
  // index 1 is the only one left for the hint to reveal.
  a.Submit("سیاره");
  EXPECT_EQ(Last(a), Own("سیاره"));
  a.Hint(2);
  EXPECT_EQ(Last(a)["hint"], json({"2", "ت", 1})) << "the one position not yet found";
  a.Hint(1);
  // Only this letter is still unseen. The second letter of the hint has to be one the player
  // already knows, so it is not checked.
  EXPECT_EQ(Last(a)["hint"][1], "ت") << "the letter not yet seen first";
}

}  // namespace
}  // namespace wrs::test
