// Storage rules: experience and levels, entry fees, hints, results applied exactly once,
// standings, avatars, link codes, migrations and durability under SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include "CorePrinters.h"
#include "TestSupport.h"

namespace wrs::test {
namespace {

constexpr std::int64_t kMonday = 1798761600;  // 2027-01-04 00:00:00 UTC, a Monday

struct StoreFixture : ::testing::Test {
  // Declared before the store, so it is destroyed after it: the folder is deleted only once the
  // database in it is closed.
  TempDir dir;
  // Starts at 01:00 on the Monday. The store's clock reads this on each call, so a test moves time
  // by adding seconds, without reopening.
  std::atomic<std::int64_t> now{kMonday + 3600};
  std::unique_ptr<Store> store;
  void SetUp() override { Open(); }
  // Also serves as a restart in the middle of a test. The old store is reset first because plain
  // assignment would build the new one while the old still had the file open. If the constructor
  // throws, the pointer stays empty.
  void Open() {
    store.reset();
    store = std::make_unique<Store>((dir.path() / "s.db").string(), [this] { return now.load(); });
  }
  std::string NewPlayer() { return store->RegisterGuest().playerId; }
  // Dereferences the lookup unchecked, so the id must belong to a registered player.
  int Gold(const std::string& id) { return store->GetAccount(id)->gold; }
  // Builds the result for one or two sides, with a's side first, so index 0 of what FinishMatch
  // returns is a's. An empty b leaves a single side playing against "bot-1"; b's own side carries
  // no rival avatar.
  MatchOutcome Outcome(const std::string& matchId, int type, const std::string& a, const char* ao, const std::string& b,
                       const char* bo) {
    MatchOutcome m;
    m.matchId = matchId;
    m.matchType = type;
    m.answer = "کتاب‌ها";
    if (!a.empty()) m.sides.push_back({a, b.empty() ? "bot-1" : b, "rival", 4, 2, ao});
    if (!b.empty()) m.sides.push_back({b, a, "rival", std::nullopt, 1, bo});
    return m;
  }
};

// Completing a level costs x * level + y. With x 50 and y 100, level 1 takes 150 and level 2 takes
// 200, so 400 gained from zero passes both and leaves 50 at level 3. When the formula gives zero,
// 3 points make three levels, so each step must still use up a point or the loop would not end.
TEST(MatchRules, ExperienceRollsOverLevels) {
  struct Case {
    const char* label;
    int level, xp, gained, x, y;
    XpChange want;
  };
  const Case cases[] = {
      {"within a level", 1, 0, 20, 50, 100, {1, 1, 0, 20}},
      {"exactly completes level 1 (100 + 50)", 1, 130, 20, 50, 100, {1, 2, 130, 0}},
      {"rolls over with the rest", 1, 140, 20, 50, 100, {1, 2, 140, 10}},
      {"two levels at once", 1, 0, 400, 50, 100, {1, 3, 0, 50}},
      {"nothing gained", 5, 77, 0, 50, 100, {5, 5, 77, 77}},
      {"a zero formula still ends", 1, 0, 3, 0, 0, {1, 4, 0, 0}},
  };
  for (const auto& c : cases) {
    XpChange got = MatchRules::AddXp(c.level, c.xp, c.gained, c.x, c.y);
    EXPECT_EQ(got.levelBefore, c.want.levelBefore) << c.label;
    EXPECT_EQ(got.levelAfter, c.want.levelAfter) << c.label;
    EXPECT_EQ(got.xpBefore, c.want.xpBefore) << c.label;
    EXPECT_EQ(got.xpAfter, c.want.xpAfter) << c.label;
  }
  EXPECT_EQ(MatchRules::VictoryXp(0), 20);
  EXPECT_EQ(MatchRules::VictoryXp(2), 40);
  // Type 3 leaves the 20 + 10 * type line, which would give 50.
  EXPECT_EQ(MatchRules::VictoryXp(3), 10);
}

// The permission bits in octal ("600"), or "missing".
std::string ModeOf(const std::filesystem::path& p) {
  struct stat st {};
  // Any failure of stat is reported as "missing", not just an absent file.
  if (::stat(p.c_str(), &st) != 0) return "missing";
  char text[8];
  // The mask drops the file type bits, leaving at most three octal digits for the buffer.
  std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(st.st_mode & 0777));
  return text;
}

// The database (e-mails, token hashes) and the server's private key are the user's alone,
// even in a folder that others may read and with a umask that lets them.
TEST(PrivateFiles, DatabaseAndKeyAreReadableOnlyByTheUser) {
  TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  // The umask belongs to the whole process, so it is put back at the end; a failed EXPECT does not
  // leave the test early. Under 022 a file created with 0666 would come out as 644, so 600 has to
  // come from the code under test.
  const mode_t oldMask = ::umask(022);
  const auto db = dir.path() / "fresh.db";
  {
    // The store stays open during the checks, since SQLite normally removes the -wal and -shm
    // files when the last connection closes.
    Store store(db.string());
    store.RegisterGuest();
    for (const char* suffix : {"", "-wal", "-shm"}) {
      auto file = db;
      file += suffix;
      EXPECT_EQ(ModeOf(file), "600") << file;
    }
  }
  // Files left readable by an older server are made private when opened.
  const auto old = dir.path() / "old.db";
  { Store store(old.string()); }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    auto file = old;
    file += suffix;
    // The side files may be gone after the close, and this form of permissions() throws for a
    // missing path.
    if (std::filesystem::exists(file)) std::filesystem::permissions(file, std::filesystem::perms(0644));
  }
  {
    Store store(old.string());
    // A write makes sure there is a -wal file to look at.
    store.RegisterGuest();
    EXPECT_EQ(ModeOf(old), "600");
    auto wal = old;
    wal += "-wal";
    EXPECT_EQ(ModeOf(wal), "600");
  }
  const TlsFiles tls = EnsureCertificates(dir.path());
  EXPECT_EQ(ModeOf(tls.keyFile), "600");
  std::filesystem::permissions(tls.keyFile, std::filesystem::perms(0644));
  EXPECT_EQ(EnsureCertificates(dir.path()).keyFile, tls.keyFile);
  EXPECT_EQ(ModeOf(tls.keyFile), "600") << "a kept key is made private again";
  ::umask(oldMask);
}

TEST_F(StoreFixture, SchemaIsVersionedAndSurvivesReopening) {
  EXPECT_EQ(store->SchemaVersion(), Store::kSchemaVersion);
  auto id = NewPlayer();
  Open();
  EXPECT_EQ(store->SchemaVersion(), Store::kSchemaVersion);
  ASSERT_TRUE(store->GetAccount(id));
  EXPECT_EQ(Gold(id), 500);
  EXPECT_EQ(store->Avatars(id).size(), 24u);  // the catalogue is seeded once, not twice

  store.reset();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "s.db").c_str(), &raw), SQLITE_OK);
  sqlite3_exec(raw, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  EXPECT_THROW(Open(), std::exception) << "a database from a newer server is refused";
}

TEST_F(StoreFixture, TokensAreStoredOnlyAsHashes) {
  auto r = store->RegisterGuest();
  EXPECT_EQ(store->PlayerForToken(r.token), r.playerId);
  EXPECT_FALSE(store->PlayerForToken(r.token + "x"));
  EXPECT_FALSE(store->PlayerForToken(""));
  // Closing the store first lets its writes reach the disk before the raw bytes are searched.
  store.reset();
  std::ifstream db(dir.path() / "s.db", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(db)), {});
  // Recent pages may sit in the log instead of the main file, so both are searched. If the log is
  // gone after the close, the stream yields nothing and the append adds nothing.
  std::ifstream wal(dir.path() / "s.db-wal", std::ios::binary);
  bytes.append((std::istreambuf_iterator<char>(wal)), {});
  EXPECT_EQ(bytes.find(r.token), std::string::npos);
}

TEST_F(StoreFixture, EntryFeeIsTakenWithTheMatchOrNotAtAll) {
  auto a = NewPlayer(), b = NewPlayer();
  ASSERT_TRUE(store->CreateMatch("m1", 2, {a, b}, 100));
  EXPECT_EQ(Gold(a), 400);
  EXPECT_EQ(Gold(b), 400);
  EXPECT_TRUE(store->CreateMatch("m1", 2, {a, b}, 100)) << "a repeated creation is accepted";
  EXPECT_EQ(Gold(a), 400) << "and charges nothing";

  ASSERT_TRUE(store->CreateMatch("m2", 2, {a}, 350));  // a: 50 left
  // b could pay with 400, but a has 50. The fee is checked and taken for all players as one step,
  // so b's gold must stay as it was.
  EXPECT_FALSE(store->CreateMatch("m3", 2, {a, b}, 100));
  EXPECT_EQ(Gold(a), 50);
  EXPECT_EQ(Gold(b), 400) << "nobody pays when one side is short";
  // With a fee of 0, the unknown player is the only reason left to refuse.
  EXPECT_FALSE(store->CreateMatch("m4", 0, {a, "no-such-player"}, 0));
  // The ledger adds up to the balance itself, so the opening 500 must be an entry in it too.
  EXPECT_EQ(store->LedgerSum(a), Gold(a));
}

// Purchases are told apart by match, player and hint type together. Three of them cost 20 + 40 +
// 20, leaving 420. Neither match was created here, so charging does not depend on CreateMatch.
TEST_F(StoreFixture, EachHintTypeIsChargedOncePerMatch) {
  auto a = NewPlayer();
  EXPECT_TRUE(store->ChargeHint("m1", a, 0, 20));
  EXPECT_FALSE(store->ChargeHint("m1", a, 0, 20)) << "bought already";
  EXPECT_TRUE(store->ChargeHint("m1", a, 1, 40));
  EXPECT_TRUE(store->ChargeHint("m2", a, 0, 20)) << "another match";
  EXPECT_EQ(Gold(a), 420);
  EXPECT_FALSE(store->ChargeHint("m1", a, 2, 421)) << "short of gold";
  EXPECT_EQ(Gold(a), 420);
  // The refusal above must not mark type 2 as bought, or this purchase of the same type would
  // fail. Spending the exact balance is allowed.
  EXPECT_TRUE(store->ChargeHint("m1", a, 2, 420));
  EXPECT_EQ(Gold(a), 0);
}

TEST_F(StoreFixture, ResultsAreAppliedExactlyOnce) {
  auto a = NewPlayer(), b = NewPlayer();
  ASSERT_TRUE(store->CreateMatch("m1", 1, {a, b}, 50));
  auto outcome = Outcome("m1", 1, a, "victory", b, "defeat");
  auto first = store->FinishMatch(outcome);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].xpAfter, 30);  // 20 + 10 * league 1
  EXPECT_EQ(first[1].xpAfter, 0);
  // A server may send the same result again. The second call has to return the stored numbers
  // without adding xp, gold or wins, which the account checks below confirm.
  auto again = store->FinishMatch(outcome);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].xpAfter, 30) << "a repeat reports what was written";

  auto ra = *store->GetAccount(a), rb = *store->GetAccount(b);
  EXPECT_EQ(ra.gold, 450 + 100);  // fee paid, league 1 prize won
  EXPECT_EQ(rb.gold, 450);
  EXPECT_EQ(ra.wins, 1);
  EXPECT_EQ(ra.losses, 0);
  EXPECT_EQ(rb.losses, 1);
  EXPECT_EQ(ra.xp, 30);
  EXPECT_EQ(store->LedgerSum(a), ra.gold);

  auto ha = store->History(a, 50);
  ASSERT_EQ(ha.size(), 1u);
  EXPECT_EQ(ha[0].rivalId, b);
  EXPECT_EQ(ha[0].outcome, "victory");
  EXPECT_EQ(ha[0].answer, "کتاب‌ها");
  EXPECT_EQ(store->History(b, 50)[0].outcome, "defeat");
  EXPECT_EQ(store->UnseenNotifications(a), 1);
  // Notifications are counted per player, so clearing a's must leave b's.
  store->ClearNotifications(a);
  EXPECT_EQ(store->UnseenNotifications(a), 0);
  EXPECT_EQ(store->UnseenNotifications(b), 1);
}

TEST_F(StoreFixture, DrawReturnsTheFeeAndLevelsRollOver) {
  auto a = NewPlayer(), b = NewPlayer();
  ASSERT_TRUE(store->CreateMatch("d1", 2, {a, b}, 100));
  auto xp = store->FinishMatch(Outcome("d1", 2, a, "draw", b, "draw"));
  EXPECT_EQ(Gold(a), 500);
  EXPECT_EQ(xp[0].xpAfter, MatchRules::kDrawXp);
  // A draw adds to neither wins nor losses.
  EXPECT_EQ(store->GetAccount(a)->wins + store->GetAccount(a)->losses, 0);

  // Four league-2 wins (40 each) from xp 5: 165 completes level 1 (150) with 15 over.
  for (int i = 0; i < 4; ++i) store->FinishMatch(Outcome("w" + std::to_string(i), 2, a, "victory", "", ""));
  // The "w" matches were never passed to CreateMatch, so FinishMatch accepts a result without a
  // recorded entry.
  auto acc = *store->GetAccount(a);
  EXPECT_EQ(acc.level, 2);
  EXPECT_EQ(acc.xp, 15);
}

TEST_F(StoreFixture, MatchesCutShortByAStopAreClosedAndPaidBackOnce) {
  auto a = NewPlayer(), b = NewPlayer();
  ASSERT_TRUE(store->CreateMatch("cut", 1, {a, b}, 50));
  ASSERT_TRUE(store->ChargeHint("cut", a, 2, 40));
  // A free hint is recorded as well, and must not upset the refund.
  ASSERT_TRUE(store->ChargeHint("cut", a, 0, 0));
  // A finished match beside the cut one shows that the refund picks only matches without a result:
  // its fee of 10 and prize of 20 must stay.
  ASSERT_TRUE(store->CreateMatch("done", 0, {a, b}, 10));
  store->FinishMatch(Outcome("done", 0, a, "victory", b, "defeat"));
  ASSERT_EQ(Gold(a), 500 - 50 - 40 - 10 + 20);

  Open();  // the server starts again
  // Returns how many matches were closed. From 420, a gets back 50 and 40, which makes 510.
  EXPECT_EQ(store->VoidUnfinishedMatches(), 1);
  EXPECT_EQ(Gold(a), 500 - 10 + 20) << "the fee and the hint of the cut match come back";
  EXPECT_EQ(Gold(b), 500 - 10);
  EXPECT_EQ(store->LedgerSum(a), Gold(a));
  EXPECT_EQ(store->History(a, 50).size(), 1u) << "a cut match has no result";
  EXPECT_EQ(store->GetAccount(a)->wins, 1);
  EXPECT_EQ(store->GetAccount(b)->losses, 1);

  Open();
  EXPECT_EQ(store->VoidUnfinishedMatches(), 0);
  EXPECT_EQ(Gold(a), 500 - 10 + 20) << "paid back once";
  // Voiding is final: if the late result were taken, a would receive a prize on top of the
  // returned fee.
  store->FinishMatch(Outcome("cut", 1, a, "victory", b, "defeat"));
  EXPECT_EQ(Gold(a), 500 - 10 + 20) << "a closed match takes no late result";
}

TEST_F(StoreFixture, EveryHistoryRowNamesARivalWhoseCardCanBeShown) {
  auto a = NewPlayer();
  store->Rename(a, "Sara");
  MatchOutcome solo;
  solo.matchId = "s1";
  solo.matchType = 3;
  solo.answer = "سلام";
  // The rival id and name are empty here; the history has to fill in the player instead.
  solo.sides = {{a, "", "", std::nullopt, 1, "defeat"}};
  store->FinishMatch(solo);
  MatchOutcome league = solo;
  league.matchId = "b1";
  league.matchType = 1;
  // The rival's avatar, level, wins and losses travel with the result, because a bot has no
  // account to read them from. The 12 and 30 come back on its card below.
  league.sides = {{a, "bot-7", "ربات", 5, 9, "victory", 0, 0, 12, 30}};
  store->FinishMatch(league);

  auto rows = store->History(a, 50);
  ASSERT_EQ(rows.size(), 2u);
  // The newest row comes first, although the clock did not move between the two results.
  EXPECT_EQ(rows[0].rivalId, "bot-7");
  EXPECT_EQ(rows[1].rivalId, a) << "a single-player match: the player on the other side";
  EXPECT_EQ(rows[1].rivalName, "Sara");
  EXPECT_EQ(rows[1].outcome, "defeat");

  auto bot = store->PublicCard("bot-7");
  ASSERT_TRUE(bot);
  EXPECT_EQ(bot->name, "ربات");
  EXPECT_EQ(bot->avatar, 5);
  EXPECT_EQ(bot->level, 9);
  EXPECT_EQ(bot->wins, 12);
  EXPECT_EQ(bot->losses, 30);
  EXPECT_EQ(store->PublicCard(a)->name, "Sara");
  EXPECT_EQ(store->PublicCard(a)->wins, 1);
  // This bot has appeared in no result, so there is nothing to build a card from.
  EXPECT_FALSE(store->PublicCard("bot-8"));
}

// The override lives in the Store object and not in the database, so reopening the same file
// brings the default durations back.
TEST_F(StoreFixture, AnOverriddenSettingWinsForTheLifeOfTheStoreOnly) {
  store->OverrideSetting("match.duration.seconds", "[5,5,5,5]");
  EXPECT_EQ(store->Settings().durationSeconds, (std::vector<int>{5, 5, 5, 5}));
  auto values = store->SettingValues({"match.duration.seconds", "match.entry.gold"});
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].second, "[5,5,5,5]");
  EXPECT_EQ(values[1].second, "[10,50,100,0]");
  Open();
  EXPECT_EQ(store->Settings().durationSeconds, (std::vector<int>{180, 150, 120, 300}));
}

// The own standing is the row the board shows: its rank is its place in the board's order
// (equal scores to whoever got there first), so the medal and the prize agree; a player
// without points this week is on neither.
TEST_F(StoreFixture, StandingsRankAsTheBoardOrdersThemAndTheWeekRollsOver) {
  auto a = NewPlayer(), b = NewPlayer(), c = NewPlayer(), d = NewPlayer();
  store->FinishMatch(Outcome("m1", 0, a, "victory", b, "defeat"));
  store->FinishMatch(Outcome("m2", 0, a, "victory", c, "defeat"));
  now += 60;
  store->FinishMatch(Outcome("m3", 0, d, "victory", b, "defeat"));
  store->FinishMatch(Outcome("m4", 0, d, "victory", c, "defeat"));  // d ties a, later
  store->FinishMatch(Outcome("m5", 0, b, "draw", c, "draw"));
  auto board = store->Leaderboard(Board::Weekly, 50);
  ASSERT_EQ(board.size(), 4u);
  EXPECT_EQ(board[0].id, a);
  EXPECT_EQ(board[1].id, d);
  EXPECT_EQ(board[0].score, board[1].score);
  for (std::size_t i = 0; i < board.size(); ++i) {
    SCOPED_TRACE(i);
    auto own = store->Standing(Board::Weekly, board[i].id);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->rank, static_cast<int>(i) + 1) << "the place the list shows";
    EXPECT_EQ(own->score, board[i].score);
  }
  auto nobody = NewPlayer();
  EXPECT_FALSE(store->Standing(Board::Weekly, nobody).has_value()) << "no points: no rank, no prize";
  EXPECT_FALSE(store->Standing(Board::Weekly, "no-such-player").has_value());

  now += 7 * 24 * 3600;  // next Monday
  EXPECT_TRUE(store->Leaderboard(Board::Weekly, 50).empty());
  EXPECT_FALSE(store->Standing(Board::Weekly, a).has_value());
  EXPECT_EQ(store->Leaderboard(Board::Total, 50).size(), 4u);
  EXPECT_EQ(store->Standing(Board::Total, a)->rank, 1);
  EXPECT_EQ(store->Standing(Board::Total, d)->rank, 2);
}

TEST_F(StoreFixture, AvatarsAreBoughtOnceAndChosenOnlyWhenOwnedOrFree) {
  auto a = NewPlayer();
  EXPECT_FALSE(store->ChooseAvatar(a, 3)) << "not owned";
  EXPECT_TRUE(store->ChooseAvatar(a, 1)) << "free";
  EXPECT_EQ(store->Unlock(a, 99), UnlockResult::UnknownAsset);
  // Avatar 11 costs more than the opening 500, and the refusal takes nothing.
  EXPECT_EQ(store->Unlock(a, 11), UnlockResult::NotEnoughGold);
  EXPECT_EQ(Gold(a), 500);
  EXPECT_EQ(store->Unlock(a, 3), UnlockResult::Unlocked);
  EXPECT_EQ(store->Unlock(a, 3), UnlockResult::AlreadyOwned);
  EXPECT_EQ(store->Unlock(a, 2), UnlockResult::AlreadyOwned) << "free ones cost nothing";
  // Only avatar 3 was paid for, at 100; the second unlock of it was not charged.
  EXPECT_EQ(Gold(a), 400);
  EXPECT_TRUE(store->ChooseAvatar(a, 3));
  EXPECT_EQ(store->GetAccount(a)->avatar, 3);
}

TEST_F(StoreFixture, LinkCodesAreOneTimeAndExpire) {
  auto guest = store->RegisterGuest();
  auto code = store->IssueGoogleCode("dev-sam@example.com");
  auto token = store->RedeemGoogleCode(code, guest.playerId);
  ASSERT_TRUE(token);
  EXPECT_EQ(store->PlayerForToken(*token), guest.playerId);
  EXPECT_EQ(store->GetAccount(guest.playerId)->email, "dev-sam@example.com");
  EXPECT_FALSE(store->RedeemGoogleCode(code, guest.playerId)) << "used once";

  // The same e-mail from another device returns the linked account.
  auto other = store->RegisterGuest();
  // The e-mail decides which account the token opens, not the guest who redeems the code. The
  // guest's own account stays unlinked.
  auto t2 = store->RedeemGoogleCode(store->IssueGoogleCode("dev-sam@example.com"), other.playerId);
  ASSERT_TRUE(t2);
  EXPECT_EQ(store->PlayerForToken(*t2), guest.playerId);
  EXPECT_FALSE(store->GetAccount(other.playerId)->email);

  auto late = store->IssueGoogleCode("dev-kim@example.com");
  // The code was never used and its guest has no link, so age is the only ground for refusal.
  now += 601;
  EXPECT_FALSE(store->RedeemGoogleCode(late, other.playerId)) << "expired";
}

// A child process writes results, fees and hints and reports each committed call on a
// pipe; it is killed at an arbitrary moment. Everything it reported must be there, once.
TEST_F(StoreFixture, EverythingCommittedSurvivesSigkill) {
  auto a = NewPlayer(), b = NewPlayer();
  // An SQLite connection must not be carried across a fork, so the parent closes its own and the
  // child opens a new one.
  store.reset();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    // Opened without the fixture's clock, so the child runs on the store's default one.
    Store s((dir.path() / "s.db").string());
    for (int i = 0;; ++i) {
      std::string m = "k" + std::to_string(i);
      s.CreateMatch(m, 0, {a, b}, 10);
      s.ChargeHint(m, a, 0, 5);
      MatchOutcome o;
      o.matchId = m;
      o.matchType = 0;
      o.answer = "x";
      o.sides = {{a, b, "b", std::nullopt, 1, "victory"}, {b, a, "a", std::nullopt, 1, "defeat"}};
      s.FinishMatch(o);
      // Sent only after FinishMatch returns, so one byte vouches for the fee, the hint and the
      // result of one match.
      char c = 1;
      // _exit skips destructors, so the child's copy of the fixture does not delete the folder the
      // parent still needs.
      if (write(fds[1], &c, 1) != 1) _exit(1);
    }
  }
  // The parent must drop its own write end, or the draining loop below would never see the end of
  // the pipe.
  close(fds[1]);
  int acknowledged = 0;
  char c;
  while (acknowledged < 25 && read(fds[0], &c, 1) == 1) ++acknowledged;
  kill(pid, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, so that its file locks are released before the database
  // is reopened.
  waitpid(pid, &status, 0);
  while (read(fds[0], &c, 1) == 1) ++acknowledged;  // reports already in the pipe
  close(fds[0]);
  ASSERT_GE(acknowledged, 25);

  Open();
  auto ra = *store->GetAccount(a), rb = *store->GetAccount(b);
  int finished = ra.wins;
  // The kill can fall between the commit of a result and its byte, so one more match than reported
  // may be finished.
  EXPECT_GE(finished, acknowledged);
  EXPECT_LE(finished, acknowledged + 1) << "at most the call in flight beyond the reports";
  EXPECT_EQ(rb.losses, finished);
  EXPECT_EQ(static_cast<int>(store->History(a, 1000).size()), finished);
  EXPECT_EQ(store->LedgerSum(a), ra.gold);
  EXPECT_EQ(store->LedgerSum(b), rb.gold);
  // a's gold also moves with hints and prizes, so b's is the simpler count: 250 left would mean 25
  // matches created. One more may be created than finished if the kill fell between the two calls.
  const int created = (500 - rb.gold) / 10;  // b only ever pays entry fees of 10
  EXPECT_EQ((500 - rb.gold) % 10, 0);
  EXPECT_TRUE(created == finished || created == finished + 1) << created << " vs " << finished;

  // Re-applying every match the child touched changes nothing.
  const int goldA = ra.gold, goldB = rb.gold;
  for (int i = 0; i < finished; ++i) {
    std::string m = "k" + std::to_string(i);
    EXPECT_TRUE(store->CreateMatch(m, 0, {a, b}, 10));
    EXPECT_FALSE(store->ChargeHint(m, a, 0, 5));
    MatchOutcome o;
    // Type and answer keep their defaults, since a finished match has to be recognised by its id.
    o.matchId = m;
    o.sides = {{a, b, "b", std::nullopt, 1, "victory"}, {b, a, "a", std::nullopt, 1, "defeat"}};
    store->FinishMatch(o);
  }
  EXPECT_EQ(Gold(a), goldA);
  EXPECT_EQ(Gold(b), goldB);
  EXPECT_EQ(store->GetAccount(a)->wins, finished);
}

}  // namespace
}  // namespace wrs::test
