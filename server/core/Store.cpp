/*
 * Keeps accounts, gold, matches and rankings in one SQLite database, with typed rows going out and
 * SQL staying inside. Opening a store upgrades the schema step by step, then fills the settings
 * cache that match results are priced from. The mutex is not recursive, so public methods that
 * lock it share work through the free functions and the helpers ending in Locked, not through each
 * other. Gold moves only through ApplyGold, whose ledger row makes a repeated request harmless. A
 * match goes from CreateMatch through optional ChargeHint calls to FinishMatch, or to
 * VoidUnfinishedMatches after a restart. Leaving a method before Commit abandons its writes.
 */
#include "core/Store.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <tuple>

#include "core/Crypto.h"
#include "core/Sqlite.h"

namespace wrs {

namespace {

// Each entry moves the schema from version index to index + 1; never edit a shipped one.
const char* const kMigrations[] = {
    // 1: the tables.
    R"sql(
CREATE TABLE players(
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  tag INTEGER NOT NULL UNIQUE,
  gold INTEGER NOT NULL CHECK(gold >= 0),
  level INTEGER NOT NULL DEFAULT 1,
  xp INTEGER NOT NULL DEFAULT 0,
  wins INTEGER NOT NULL DEFAULT 0,
  losses INTEGER NOT NULL DEFAULT 0,
  draws INTEGER NOT NULL DEFAULT 0,
  avatar INTEGER,
  email TEXT UNIQUE,
  created_at INTEGER NOT NULL);
CREATE TABLE tokens(
  hash BLOB PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  created_at INTEGER NOT NULL);
CREATE TABLE settings(id TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE gold_ledger(
  id INTEGER PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  delta INTEGER NOT NULL,
  reason TEXT NOT NULL,
  ref TEXT NOT NULL,
  at INTEGER NOT NULL,
  UNIQUE(player_id, reason, ref));
CREATE TABLE matches(
  id TEXT PRIMARY KEY,
  match_type INTEGER NOT NULL,
  entry_fee INTEGER NOT NULL,
  answer TEXT,
  created_at INTEGER NOT NULL,
  finished_at INTEGER);
CREATE TABLE match_players(
  match_id TEXT NOT NULL REFERENCES matches(id),
  player_id TEXT NOT NULL REFERENCES players(id),
  PRIMARY KEY(match_id, player_id));
CREATE TABLE hints(
  match_id TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  type INTEGER NOT NULL,
  price INTEGER NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY(match_id, player_id, type));
CREATE TABLE history(
  id INTEGER PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  match_id TEXT NOT NULL,
  rival_id TEXT NOT NULL,
  rival_name TEXT NOT NULL,
  rival_avatar INTEGER,
  rival_level INTEGER NOT NULL,
  answer TEXT NOT NULL,
  outcome TEXT NOT NULL,
  gold_won INTEGER NOT NULL,
  xp_gained INTEGER NOT NULL,
  level_before INTEGER NOT NULL,
  level_after INTEGER NOT NULL,
  xp_before INTEGER NOT NULL,
  xp_after INTEGER NOT NULL,
  seen INTEGER NOT NULL DEFAULT 0,
  at INTEGER NOT NULL,
  UNIQUE(match_id, player_id));
CREATE INDEX history_by_player ON history(player_id, id);
CREATE TABLE standings(
  board TEXT NOT NULL,
  period INTEGER NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  score INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY(board, period, player_id));
CREATE INDEX standings_by_score ON standings(board, period, score DESC);
CREATE TABLE news(
  id INTEGER PRIMARY KEY,
  body TEXT NOT NULL,
  link TEXT,
  published_at INTEGER NOT NULL);
CREATE TABLE avatars(id INTEGER PRIMARY KEY, price INTEGER NOT NULL CHECK(price >= 0));
CREATE TABLE owned_avatars(
  player_id TEXT NOT NULL REFERENCES players(id),
  avatar_id INTEGER NOT NULL REFERENCES avatars(id),
  at INTEGER NOT NULL,
  PRIMARY KEY(player_id, avatar_id));
CREATE TABLE google_codes(
  hash BLOB PRIMARY KEY,
  email TEXT NOT NULL,
  expires_at INTEGER NOT NULL);
)sql",
    // 2: settings, the avatar catalogue (0 to 2 free) and a first news item.
    R"sql(
INSERT OR IGNORE INTO settings(id, value) VALUES
  ('match.prize.winner.grail', '[1,2,3,0]'),
  ('match.prize.winner.gold', '[20,100,200,5]'),
  ('match.entry.gold', '[10,50,100,0]'),
  ('match.duration.seconds', '[180,150,120,300]'),
  ('xp.formula.x', '50'),
  ('xp.formula.y', '100'),
  ('match.hint.cost.gold', '[[5,10,20],[10,20,40],[20,40,80],[5,10,20]]'),
  ('leaderboard.user.weekly.prize.gold', '[500,300,100]'),
  ('adtimer', '120'),
  ('singleplaycount', '5'),
  ('player.start.gold', '500');
INSERT OR IGNORE INTO avatars(id, price) VALUES
  (0, 0), (1, 0), (2, 0), (3, 100), (4, 150), (5, 200),
  (6, 300), (7, 400), (8, 500), (9, 750), (10, 1000), (11, 1500);
INSERT OR IGNORE INTO news(id, body, link, published_at) VALUES
  (1, 'به مسابقهٔ واژه خوش آمدید! هر هفته سه نفر اول جایزه می‌گیرند.', NULL, 0);
)sql",
    // 3: rivals without an account (bots), as the matches they played showed them.
    R"sql(
CREATE TABLE rivals(
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  avatar INTEGER,
  level INTEGER NOT NULL,
  wins INTEGER NOT NULL,
  losses INTEGER NOT NULL);
)sql",
};
// Adding a migration without raising kSchemaVersion, or the reverse, stops the build here. Migrate
// indexes the array up to that constant, so the two must agree.
static_assert(std::size(kMigrations) == Store::kSchemaVersion);

// These texts are stored in standings.board. AddStandingLocked writes the same two words as
// literals, so a change here must be made there too, or the boards read back empty.
const char* BoardName(Board b) { return b == Board::Weekly ? "week" : "total"; }

// An index outside the list gives 0 instead of failing, so a match type with no configured prize
// simply pays nothing.
int At(const std::vector<int>& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0;
}

// Malformed JSON or anything but an array gives an empty list, since parsing is told not to throw.
// Elements that are not integers are dropped and later ones move up: [1,"a",3] becomes 1, 3.
std::vector<int> IntList(const std::string& text) {
  std::vector<int> out;
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_array()) return out;
  for (const auto& e : j)
    if (e.is_number_integer()) out.push_back(e.get<int>());
  return out;
}

// Credits or debits gold once per (player, reason, ref); false when already applied.
bool ApplyGold(db::Db& db, const std::string& player, int delta, const std::string& reason, const std::string& ref,
               std::int64_t now) {
  // The ledger row goes in first because its UNIQUE(player_id, reason, ref) key decides whether
  // the gold may move at all. Callers hold a transaction, so the row and the new balance are kept
  // or lost together.
  db::Stmt ins(db,
               "INSERT OR IGNORE INTO gold_ledger(player_id, delta, reason, ref, at) "
               "VALUES(?, ?, ?, ?, ?)");
  ins.Bind(1, player).Bind(2, delta).Bind(3, reason).Bind(4, ref).Bind(5, now).Run();
  // Zero changes means the key was already there. This must be read straight after the insert,
  // before another statement replaces the count.
  if (db.Changes() == 0) return false;
  // A debit larger than the balance breaks the CHECK(gold >= 0) on players, so callers compare
  // GoldOf with the price before they debit.
  db::Stmt up(db, "UPDATE players SET gold = gold + ? WHERE id = ?");
  up.Bind(1, delta).Bind(2, player).Run();
  return true;
}

// Gives -1 for an unknown player. Prices and fees are at least 0, so the usual "less than the
// price" test turns unknown players away without a separate check.
int GoldOf(db::Db& db, const std::string& player) {
  db::Stmt q(db, "SELECT gold FROM players WHERE id = ?");
  q.Bind(1, player);
  return q.Step() ? static_cast<int>(q.Int(0)) : -1;
}

// Stores the SHA-256 of the token and returns the clear text, which cannot be read back later.
// Earlier tokens of the player stay valid, so several devices can be signed in at once.
std::string NewTokenLocked(db::Db& db, const std::string& playerId, std::int64_t now) {
  std::string token = crypto::NewToken();
  db::Stmt ins(db, "INSERT INTO tokens(hash, player_id, created_at) VALUES(?, ?, ?)");
  ins.BindBlob(1, crypto::Sha256(token)).Bind(2, playerId).Bind(3, now).Run();
  return token;
}

}  // namespace

// Types 0, 1 and 2 give 20, 30 and 40 experience; type 3 gives 10.
int MatchRules::VictoryXp(int matchType) { return matchType == 3 ? 10 : 20 + 10 * matchType; }

// Spends the total on one level after another until the rest is too small for the next. With x =
// 50 and y = 100, level 1 needs 150: from level 1 with 130 xp, a gain of 30 makes 160, which ends
// at level 2 with 10 xp. A gain of 0 or less changes nothing.
XpChange MatchRules::AddXp(int level, int xp, int gained, int x, int y) {
  XpChange c{level, level, xp, xp};
  if (gained <= 0) return c;
  // The sum and the step size are computed in 64 bits so that large xp values or formula settings
  // do not overflow an int.
  long long total = static_cast<long long>(xp) + gained;
  int lvl = level;
  // A formula that gives a step of 0 or less would never end: treat a step as at least 1.
  for (;;) {
    long long need = static_cast<long long>(y) + static_cast<long long>(x) * lvl;
    if (need < 1) need = 1;
    if (total < need) break;
    total -= need;
    ++lvl;
  }
  c.levelAfter = lvl;
  c.xpAfter = static_cast<int>(total);
  return c;
}

Store::Store(const std::string& path, Clock clock) : db_(std::make_unique<db::Db>(path)), clock_(std::move(clock)) {
  db_->Exec("PRAGMA journal_mode=WAL");
  db_->Exec("PRAGMA synchronous=FULL");
  // SQLite keeps this switch per connection, so it has to be set at each open. Without it the
  // REFERENCES clauses in the schema may go unchecked.
  db_->Exec("PRAGMA foreign_keys=ON");
  Migrate();
  LoadSettingsLocked();
}

// Defined here rather than in the header because the header only forward-declares db::Db, and
// unique_ptr needs the full type to delete it.
Store::~Store() = default;

// An injected clock replaces the system time wherever this class asks for it, which lets a caller
// control expiry and week changes.
std::int64_t Store::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Numbers weeks from the one holding the epoch, in UTC. Day 0 gives 3 / 7 = 0, and Monday 5
// January 1970, day 4, gives 7 / 7 = 1, so the number steps up at Monday midnight.
std::int64_t Store::Week() const {
  std::int64_t days = Now() / 86400;
  // Integer division rounds toward zero, so a time before the epoch needs one day less to land on
  // the day it belongs to. The last line of this method rounds weeks down for the same reason.
  if (Now() < 0 && Now() % 86400) --days;
  std::int64_t d = days + 3;  // 1970-01-01 was a Thursday; weeks start on Monday
  return d >= 0 ? d / 7 : (d - 6) / 7;
}

// A database at version 1 runs entries 1 and 2 of the array and ends at version 3; one already at
// the current version runs none. A newer database is refused before anything is written to it.
void Store::Migrate() {
  int version = SchemaVersion();
  if (version > kSchemaVersion)
    throw db::Error("database schema " + std::to_string(version) + " is newer than this server");
  for (int v = version; v < kSchemaVersion; ++v) {
    // Each step has its own transaction, which also covers user_version. A crash therefore leaves
    // a step fully applied and counted, or not applied at all, and the next start resumes at the
    // right entry.
    db::Transaction t(*db_);
    db_->Exec(kMigrations[v]);
    // PRAGMA takes no bound parameters; the value is our own constant.
    db_->Exec(("PRAGMA user_version=" + std::to_string(v + 1)).c_str());
    t.Commit();
  }
}

// SQLite reports 0 for a database that never had user_version set, which makes a new file run all
// the migrations.
int Store::SchemaVersion() {
  db::Stmt q(*db_, "PRAGMA user_version");
  return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

// Rebuilds the cache from the overrides and the settings table. A setting found in neither keeps
// the default of LeagueSettings. The result is built in a local and moved in at the end, so
// settings_ is replaced as a whole.
void Store::LoadSettingsLocked() {
  LeagueSettings s;
  // The overrides go in first because emplace does not replace an existing key, so the stored
  // value of an overridden id is ignored.
  std::map<std::string, std::string> values = overrides_;
  db::Stmt q(*db_, "SELECT id, value FROM settings");
  while (q.Step()) values.emplace(q.Text(0), q.Text(1));  // an override stays
  for (const auto& [id, value] : values) {
    if (id == "match.prize.winner.gold")
      s.prizeGold = IntList(value);
    else if (id == "match.prize.winner.grail")
      s.prizeGrail = IntList(value);
    else if (id == "match.entry.gold")
      s.entryGold = IntList(value);
    else if (id == "match.duration.seconds")
      s.durationSeconds = IntList(value);
    else if (id == "xp.formula.x")
      s.xpFormulaX = std::atoi(value.c_str());
    else if (id == "xp.formula.y")
      s.xpFormulaY = std::atoi(value.c_str());
    else if (id == "match.hint.cost.gold") {
      // The value is a list of lists, one inner list per match type. Each inner list is turned
      // back into text so that IntList can apply its usual tolerance; an inner value that is not
      // an array becomes an empty list and keeps its place.
      auto j = nlohmann::json::parse(value, nullptr, false);
      if (j.is_array())
        for (const auto& inner : j) s.hintCost.push_back(IntList(inner.dump()));
    }
  }
  settings_ = std::move(s);
}

// Creates the player, the opening gold and the first token in one transaction, so a failure cannot
// leave an account that nobody has a token for.
Store::Registered Store::RegisterGuest() {
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  int startGold = 0;
  {
    // A missing, negative or non-numeric value gives 0, and then no ledger row is written further
    // down.
    db::Stmt q(*db_, "SELECT value FROM settings WHERE id = 'player.start.gold'");
    if (q.Step()) startGold = std::max(0, std::atoi(q.Text(0).c_str()));
  }
  Registered r;
  for (;;) {
    // One draw of 16 random bytes serves two purposes: the first 8 become the id as 16 hex digits,
    // the last 8 become the tag and the number in the name.
    std::string raw = crypto::RandomBytes(16);
    r.playerId = crypto::Hex(raw.substr(0, 8));
    std::uint64_t tagBits = 0;
    // The cast to unsigned char matters: where char is signed, a byte of 0x80 or more would be
    // sign-extended and overwrite the bits gathered so far.
    for (int i = 8; i < 16; ++i) tagBits = (tagBits << 8) | static_cast<unsigned char>(raw[i]);
    auto tag = static_cast<std::int64_t>(tagBits >> 1);  // positive, 63 bits
    // The number lies between 1000 and 9999 and may repeat, since names need not be unique.
    std::string name = "مهمان " + std::to_string(1000 + tagBits % 9000);
    // A clash on id or tag makes the insert do nothing, and the loop draws new bytes. Gold starts
    // at 0 so that the start gold can arrive through the ledger and LedgerSum matches the balance.
    db::Stmt ins(*db_,
                 "INSERT OR IGNORE INTO players(id, name, tag, gold, created_at) "
                 "VALUES(?, ?, ?, 0, ?)");
    ins.Bind(1, r.playerId).Bind(2, name).Bind(3, tag).Bind(4, Now()).Run();
    if (db_->Changes() == 1) break;
  }
  if (startGold > 0) ApplyGold(*db_, r.playerId, startGold, "start", "", Now());
  r.token = NewTokenLocked(*db_, r.playerId, Now());
  t.Commit();
  return r;
}

std::string Store::NewTokenFor(const std::string& playerId) {
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  std::string token = NewTokenLocked(*db_, playerId, Now());
  t.Commit();
  return token;
}

// Hashes the given token and looks for the hash, as the table holds no clear tokens. Empty or
// overlong input is turned away before the lock and the hashing, which bounds the work a request
// can cause.
std::optional<std::string> Store::PlayerForToken(const std::string& token) {
  if (token.empty() || token.size() > 512) return std::nullopt;
  std::lock_guard lock(mu_);
  db::Stmt q(*db_, "SELECT player_id FROM tokens WHERE hash = ?");
  q.BindBlob(1, crypto::Sha256(token));
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

// The column numbers below follow the order of the SELECT list, so a new column belongs at its
// end, or the numbers must be shifted with it.
std::optional<Account> Store::AccountLocked(const std::string& playerId) {
  db::Stmt q(*db_,
             "SELECT id, name, tag, gold, level, xp, wins, losses, avatar, email "
             "FROM players WHERE id = ?");
  q.Bind(1, playerId);
  if (!q.Step()) return std::nullopt;
  Account a;
  a.id = q.Text(0);
  a.name = q.Text(1);
  a.tag = q.Int(2);
  a.gold = static_cast<int>(q.Int(3));
  a.level = static_cast<int>(q.Int(4));
  a.xp = static_cast<int>(q.Int(5));
  a.wins = static_cast<int>(q.Int(6));
  a.losses = static_cast<int>(q.Int(7));
  a.avatar = q.OptInt(8);
  if (!q.IsNull(9)) a.email = q.Text(9);
  return a;
}

std::optional<Account> Store::GetAccount(const std::string& playerId) {
  std::lock_guard lock(mu_);
  return AccountLocked(playerId);
}

// Accounts come first, then the rivals table filled by KeepRivalLocked. A rival's card carries
// only what that table has; tag, gold and xp keep their defaults.
std::optional<Account> Store::PublicCard(const std::string& id) {
  std::lock_guard lock(mu_);
  if (auto a = AccountLocked(id)) return a;
  db::Stmt q(*db_, "SELECT name, avatar, level, wins, losses FROM rivals WHERE id = ?");
  q.Bind(1, id);
  if (!q.Step()) return std::nullopt;
  Account a;
  a.id = id;
  a.name = q.Text(0);
  a.avatar = q.OptInt(1);
  a.level = static_cast<int>(q.Int(2));
  a.wins = static_cast<int>(q.Int(3));
  a.losses = static_cast<int>(q.Int(4));
  return a;
}

// Keeps the latest view of a rival without an account, so a later match overwrites the earlier
// name, level and counts. Rivals with an account are skipped because their players row is the
// current source.
void Store::KeepRivalLocked(const MatchOutcome::Side& side) {
  if (side.rivalId.empty() || AccountLocked(side.rivalId)) return;
  db::Stmt up(*db_,
              "INSERT OR REPLACE INTO rivals(id, name, avatar, level, wins, losses) "
              "VALUES(?, ?, ?, ?, ?, ?)");
  up.Bind(1, side.rivalId)
      .Bind(2, side.rivalName)
      .Bind(3, side.rivalAvatar)
      .Bind(4, side.rivalLevel)
      .Bind(5, side.rivalWin)
      .Bind(6, side.rivalLoss)
      .Run();
}

void Store::Rename(const std::string& playerId, const std::string& name) {
  std::lock_guard lock(mu_);
  db::Stmt up(*db_, "UPDATE players SET name = ? WHERE id = ?");
  up.Bind(1, name).Bind(2, playerId).Run();
}

bool Store::ChooseAvatar(const std::string& playerId, int avatar) {
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  // The query yields no row for an unknown avatar, 0 for one that must still be bought, and 1 for
  // one that is free or owned. Only the last lets the update run.
  db::Stmt q(*db_,
             "SELECT a.price = 0 OR EXISTS(SELECT 1 FROM owned_avatars o "
             "WHERE o.player_id = ? AND o.avatar_id = a.id) FROM avatars a WHERE a.id = ?");
  q.Bind(1, playerId).Bind(2, avatar);
  if (!q.Step() || q.Int(0) == 0) return false;
  db::Stmt up(*db_, "UPDATE players SET avatar = ? WHERE id = ?");
  up.Bind(1, avatar).Bind(2, playerId).Run();
  t.Commit();
  return true;
}

// Looks at the overrides before the table, the same precedence LoadSettingsLocked uses. It reads
// the table each time, while settings_ is refreshed only at start and by OverrideSetting.
std::optional<std::string> Store::SettingLocked(const std::string& id) {
  if (auto o = overrides_.find(id); o != overrides_.end()) return o->second;
  db::Stmt q(*db_, "SELECT value FROM settings WHERE id = ?");
  q.Bind(1, id);
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

std::vector<std::pair<std::string, std::string>> Store::SettingValues(const std::vector<std::string>& ids) {
  std::lock_guard lock(mu_);
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& id : ids)
    if (auto value = SettingLocked(id)) out.emplace_back(id, std::move(*value));
  return out;
}

// The fallback stands in only for a missing setting; a stored text that is not a number gives 0.
int Store::IntSetting(const std::string& id, int fallback) {
  std::lock_guard lock(mu_);
  auto value = SettingLocked(id);
  return value ? std::atoi(value->c_str()) : fallback;
}

// The cache is rebuilt at once, so the next finished match is already priced with the new value.
void Store::OverrideSetting(const std::string& id, const std::string& value) {
  std::lock_guard lock(mu_);
  overrides_[id] = value;
  LoadSettingsLocked();
}

// The owned flag tells whether a purchase row exists. Free avatars therefore show price 0 and
// owned false, though ChooseAvatar accepts them.
std::vector<AvatarEntry> Store::Avatars(const std::string& playerId) {
  std::lock_guard lock(mu_);
  std::vector<AvatarEntry> out;
  db::Stmt q(*db_,
             "SELECT a.id, a.price, EXISTS(SELECT 1 FROM owned_avatars o "
             "WHERE o.player_id = ? AND o.avatar_id = a.id) FROM avatars a ORDER BY a.id");
  q.Bind(1, playerId);
  while (q.Step()) out.push_back({static_cast<int>(q.Int(0)), static_cast<int>(q.Int(1)), q.Int(2) != 0});
  return out;
}

// Checks the avatar, then ownership, then the balance, so the first failing test decides the
// answer. With 500 gold and avatar 3 at 100, the player gets an ownership row, a ledger row of
// -100 with reason "unlock" and ref "3", and a balance of 400.
UnlockResult Store::Unlock(const std::string& playerId, int avatarId) {
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  db::Stmt q(*db_,
             "SELECT a.price, EXISTS(SELECT 1 FROM owned_avatars o "
             "WHERE o.player_id = ? AND o.avatar_id = a.id) FROM avatars a WHERE a.id = ?");
  q.Bind(1, playerId).Bind(2, avatarId);
  if (!q.Step()) return UnlockResult::UnknownAsset;
  int price = static_cast<int>(q.Int(0));
  // A free avatar counts as owned, so no ownership row or empty ledger entry is written for it.
  if (price == 0 || q.Int(1) != 0) return UnlockResult::AlreadyOwned;
  if (GoldOf(*db_, playerId) < price) return UnlockResult::NotEnoughGold;
  db::Stmt own(*db_, "INSERT INTO owned_avatars(player_id, avatar_id, at) VALUES(?, ?, ?)");
  own.Bind(1, playerId).Bind(2, avatarId).Bind(3, Now()).Run();
  ApplyGold(*db_, playerId, -price, "unlock", std::to_string(avatarId), Now());
  t.Commit();
  return UnlockResult::Unlocked;
}

// On equal scores, whoever reached the score earlier comes first, and the id settles what is left
// so that the order is stable. SQLite reads a negative limit as no limit.
std::vector<BoardRow> Store::Leaderboard(Board board, int limit) {
  std::lock_guard lock(mu_);
  std::vector<BoardRow> out;
  db::Stmt q(*db_,
             "SELECT s.player_id, p.avatar, p.name, p.level, s.score FROM standings s "
             "JOIN players p ON p.id = s.player_id WHERE s.board = ? AND s.period = ? "
             "AND s.score > 0 ORDER BY s.score DESC, s.updated_at ASC, s.player_id LIMIT ?");
  // The total board keeps its rows under period 0. A new week starts empty because its number has
  // no rows yet; older weeks stay in the table.
  q.Bind(1, BoardName(board)).Bind(2, board == Board::Weekly ? Week() : 0).Bind(3, limit);
  while (q.Step()) {
    BoardRow r;
    r.id = q.Text(0);
    r.avatar = q.OptInt(1);
    r.name = q.Text(2);
    r.level = static_cast<int>(q.Int(3));
    r.score = q.Int(4);
    r.rank = static_cast<int>(out.size()) + 1;
    out.push_back(std::move(r));
  }
  return out;
}

// An unknown player gets a default row with rank 0. An account with no points yet gets score 0 and
// the rank just behind all who have scored.
BoardRow Store::Standing(Board board, const std::string& playerId) {
  std::lock_guard lock(mu_);
  BoardRow r;
  auto acc = AccountLocked(playerId);
  if (!acc) return r;
  r.id = acc->id;
  r.avatar = acc->avatar;
  r.name = acc->name;
  r.level = acc->level;
  const std::int64_t period = board == Board::Weekly ? Week() : 0;
  {
    db::Stmt q(*db_, "SELECT score FROM standings WHERE board = ? AND period = ? AND player_id = ?");
    q.Bind(1, BoardName(board)).Bind(2, period).Bind(3, playerId);
    if (q.Step()) r.score = q.Int(0);
  }
  // Rank is one more than the number of higher scores, so equal scores share it: with 9, 6 and 6,
  // both sixes are ranked 2. Leaderboard counts positions instead and shows them as 2 and 3.
  db::Stmt c(*db_, "SELECT COUNT(*) FROM standings WHERE board = ? AND period = ? AND score > ?");
  c.Bind(1, BoardName(board)).Bind(2, period).Bind(3, r.score);
  r.rank = c.Step() ? static_cast<int>(c.Int(0)) + 1 : 1;
  return r;
}

// Newest first by row id. The rival's name, avatar and level are those saved with the match, so a
// later rename does not alter old entries.
std::vector<HistoryRow> Store::History(const std::string& playerId, int limit) {
  std::lock_guard lock(mu_);
  std::vector<HistoryRow> out;
  db::Stmt q(*db_,
             "SELECT rival_id, rival_name, rival_avatar, rival_level, answer, outcome "
             "FROM history WHERE player_id = ? ORDER BY id DESC LIMIT ?");
  q.Bind(1, playerId).Bind(2, limit);
  while (q.Step()) out.push_back({q.Text(0), q.Text(1), q.OptInt(2), static_cast<int>(q.Int(3)), q.Text(4), q.Text(5)});
  return out;
}

// Each history row starts with seen = 0 and so counts as one notification until ClearNotifications
// marks it.
int Store::UnseenNotifications(const std::string& playerId) {
  std::lock_guard lock(mu_);
  db::Stmt q(*db_, "SELECT COUNT(*) FROM history WHERE player_id = ? AND seen = 0");
  q.Bind(1, playerId);
  return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

void Store::ClearNotifications(const std::string& playerId) {
  std::lock_guard lock(mu_);
  db::Stmt up(*db_, "UPDATE history SET seen = 1 WHERE player_id = ? AND seen = 0");
  up.Bind(1, playerId).Run();
}

// An item dated in the future stays hidden until its time comes; among items with the same time,
// the highest id wins.
std::optional<NewsItem> Store::CurrentNews() {
  std::lock_guard lock(mu_);
  db::Stmt q(*db_,
             "SELECT id, body, link FROM news WHERE published_at <= ? "
             "ORDER BY published_at DESC, id DESC LIMIT 1");
  q.Bind(1, Now());
  if (!q.Step()) return std::nullopt;
  NewsItem n{std::to_string(q.Int(0)), q.Text(1), std::nullopt};
  if (!q.IsNull(2)) n.link = q.Text(2);
  return n;
}

// Expired codes are removed whenever a new one is issued, which keeps the table small without a
// separate cleanup job. The 24 random bytes become 32 characters of URL-safe text.
std::string Store::IssueGoogleCode(const std::string& email) {
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  db::Stmt purge(*db_, "DELETE FROM google_codes WHERE expires_at < ?");
  purge.Bind(1, Now()).Run();
  std::string code = crypto::Base64Url(crypto::RandomBytes(24));
  db::Stmt ins(*db_, "INSERT INTO google_codes(hash, email, expires_at) VALUES(?, ?, ?)");
  ins.BindBlob(1, crypto::Sha256(code)).Bind(2, email).Bind(3, Now() + 600).Run();
  t.Commit();
  return code;
}

// Uses up the code and hands out a token in one transaction, so a code yields at most one token.
// Unknown, expired and refused codes all look the same to the caller.
std::optional<std::string> Store::RedeemGoogleCode(const std::string& code, const std::string& callerId) {
  if (code.empty() || code.size() > 512) return std::nullopt;
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  std::string email;
  {
    db::Stmt q(*db_, "SELECT email, expires_at FROM google_codes WHERE hash = ?");
    q.BindBlob(1, crypto::Sha256(code));
    if (!q.Step()) return std::nullopt;
    email = q.Text(0);
    // A code still works during the second it expires, in line with the purge in IssueGoogleCode.
    // The removal of an expired code is committed here because this path returns early.
    if (q.Int(1) < Now()) {
      db::Stmt del(*db_, "DELETE FROM google_codes WHERE hash = ?");
      del.BindBlob(1, crypto::Sha256(code)).Run();
      t.Commit();
      return std::nullopt;
    }
  }
  db::Stmt del(*db_, "DELETE FROM google_codes WHERE hash = ?");
  del.BindBlob(1, crypto::Sha256(code)).Run();

  std::string target;
  {
    // An e-mail belongs to one player at most, by the UNIQUE column. When it is already linked,
    // the token is for that player and callerId plays no part.
    db::Stmt q(*db_, "SELECT id FROM players WHERE email = ?");
    q.Bind(1, email);
    if (q.Step()) target = q.Text(0);
  }
  if (target.empty()) {
    // Returning from either check below skips Commit, so the deletion of the code above does not
    // take effect and the code can be tried again until it expires.
    auto caller = AccountLocked(callerId);
    if (!caller) return std::nullopt;
    if (caller->email) return std::nullopt;  // already linked to another e-mail
    db::Stmt up(*db_, "UPDATE players SET email = ? WHERE id = ?");
    up.Bind(1, email).Bind(2, callerId).Run();
    target = callerId;
  }
  std::string token = NewTokenLocked(*db_, target, Now());
  t.Commit();
  return token;
}

// SUM over no rows is NULL, which COALESCE turns into 0. The sum should equal players.gold,
// because the balance starts at 0 and changes only together with a ledger row.
std::int64_t Store::LedgerSum(const std::string& playerId) {
  std::lock_guard lock(mu_);
  db::Stmt q(*db_, "SELECT COALESCE(SUM(delta), 0) FROM gold_ledger WHERE player_id = ?");
  q.Bind(1, playerId);
  return q.Step() ? q.Int(0) : 0;
}

std::optional<PlayerCard> Store::Player(const std::string& playerId) {
  std::lock_guard lock(mu_);
  auto a = AccountLocked(playerId);
  if (!a) return std::nullopt;
  PlayerCard c;
  c.id = a->id;
  c.name = a->name;
  c.tag = a->tag;
  c.level = a->level;
  c.xp = a->xp;
  c.win = a->wins;
  c.loss = a->losses;
  c.gold = a->gold;
  c.avatar = a->avatar;
  return c;
}

// Returns a copy made under the lock, so the caller's settings stay the same even if
// OverrideSetting runs later.
LeagueSettings Store::Settings() {
  std::lock_guard lock(mu_);
  return settings_;
}

// Takes the entry fee from all players or from none. A false result means that nothing was charged
// and no match was recorded.
bool Store::CreateMatch(const std::string& matchId, int matchType, const std::vector<std::string>& humanPlayerIds,
                        int entryFee) {
  if (entryFee < 0 || matchId.empty()) return false;
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  {
    db::Stmt q(*db_, "SELECT 1 FROM matches WHERE id = ?");
    q.Bind(1, matchId);
    if (q.Step()) return true;  // a repeated request: the fee was taken the first time
  }
  // All balances are checked before the first debit. Even with a fee of 0, an unknown player is
  // refused, since -1 is below 0.
  for (const auto& p : humanPlayerIds)
    if (GoldOf(*db_, p) < entryFee) return false;  // -1 for an unknown player
  db::Stmt ins(*db_, "INSERT INTO matches(id, match_type, entry_fee, created_at) VALUES(?, ?, ?, ?)");
  ins.Bind(1, matchId).Bind(2, matchType).Bind(3, entryFee).Bind(4, Now()).Run();
  db::Stmt mp(*db_, "INSERT OR IGNORE INTO match_players(match_id, player_id) VALUES(?, ?)");
  for (const auto& p : humanPlayerIds) {
    // SQLite needs a statement reset before it takes new bindings, so each reuse in a loop starts
    // this way.
    mp.Reset();
    mp.Bind(1, matchId).Bind(2, p).Run();
    // The match id as ref ties the fee to this match. A player listed twice is entered and charged
    // once, as both the insert above and the ledger ignore the duplicate.
    if (entryFee > 0) ApplyGold(*db_, p, -entryFee, "entry", matchId, Now());
  }
  t.Commit();
  return true;
}

int Store::VoidUnfinishedMatches() {
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  // The open matches are collected before any is closed, because the loop below changes
  // finished_at, the very column this query filters on.
  std::vector<std::pair<std::string, int>> open;  // id, entry fee
  {
    db::Stmt q(*db_, "SELECT id, entry_fee FROM matches WHERE finished_at IS NULL");
    while (q.Step()) open.emplace_back(q.Text(0), static_cast<int>(q.Int(1)));
  }
  db::Stmt players(*db_, "SELECT player_id FROM match_players WHERE match_id = ?");
  db::Stmt hints(*db_, "SELECT player_id, type, price FROM hints WHERE match_id = ? AND price > 0");
  db::Stmt close(*db_, "UPDATE matches SET finished_at = ? WHERE id = ?");
  for (const auto& [id, fee] : open) {
    players.Reset();
    players.Bind(1, id);
    std::vector<std::string> ids;
    while (players.Step()) ids.push_back(players.Text(0));
    // Refunds use their own reason with the match id as ref, so they do not collide with the
    // "entry" row and are paid once per player and match.
    if (fee > 0)
      for (const auto& p : ids) ApplyGold(*db_, p, fee, "refund", id, Now());
    hints.Reset();
    hints.Bind(1, id);
    std::vector<std::tuple<std::string, std::int64_t, int>> paid;
    while (hints.Step()) paid.emplace_back(hints.Text(0), hints.Int(1), static_cast<int>(hints.Int(2)));
    // The type is part of the ref because a player may have bought several hints in one match.
    // Types 0 and 2 give two refs, and each price is returned separately.
    for (const auto& [p, type, price] : paid)
      ApplyGold(*db_, p, price, "hint refund", id + "#" + std::to_string(type), Now());
    close.Reset();
    // With finished_at set, a late FinishMatch for this match takes the already-finished path and
    // pays nothing on top of the refund.
    close.Bind(1, Now()).Bind(2, id).Run();
  }
  t.Commit();
  return static_cast<int>(open.size());
}

// Sells each hint type once per player and match. A repeated request returns false and takes no
// more gold, as does a balance below the price or an unknown player.
bool Store::ChargeHint(const std::string& matchId, const std::string& playerId, int type, int price) {
  if (price < 0) return false;
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  if (GoldOf(*db_, playerId) < price) return false;
  db::Stmt ins(*db_,
               "INSERT OR IGNORE INTO hints(match_id, player_id, type, price, at) "
               "VALUES(?, ?, ?, ?, ?)");
  ins.Bind(1, matchId).Bind(2, playerId).Bind(3, type).Bind(4, price).Bind(5, Now()).Run();
  // The primary key on match, player and type made the insert do nothing, so this hint was bought
  // before.
  if (db_->Changes() == 0) return false;
  if (price > 0) ApplyGold(*db_, playerId, -price, "hint", matchId + "#" + std::to_string(type), Now());
  t.Commit();
  return true;
}

// Adds the points to this week's row and to the all-time row, creating either if needed: 3 points
// and then 1 make 4. Nothing is written for 0 points, so a defeat leaves updated_at alone and does
// not cost the player a tie-break.
void Store::AddStandingLocked(const std::string& playerId, int points) {
  if (points <= 0) return;
  db::Stmt up(*db_,
              "INSERT INTO standings(board, period, player_id, score, updated_at) "
              "VALUES(?, ?, ?, ?, ?) ON CONFLICT(board, period, player_id) "
              "DO UPDATE SET score = score + excluded.score, updated_at = excluded.updated_at");
  up.Bind(1, "week").Bind(2, Week()).Bind(3, playerId).Bind(4, points).Bind(5, Now()).Run();
  up.Reset();
  up.Bind(1, "total").Bind(2, 0).Bind(3, playerId).Bind(4, points).Bind(5, Now()).Run();
}

// Applies a result once and returns one XpChange per side, in the order given. The stored finish
// time decides: an unfinished match is closed and paid, a finished one is only reported. Level,
// gold, history and standings of all sides commit together.
std::vector<XpChange> Store::FinishMatch(const MatchOutcome& outcome) {
  std::lock_guard lock(mu_);
  db::Transaction t(*db_);
  std::vector<XpChange> result;
  int entryFee = 0;
  bool known = false, finished = false;
  {
    db::Stmt q(*db_, "SELECT entry_fee, finished_at IS NOT NULL FROM matches WHERE id = ?");
    q.Bind(1, outcome.matchId);
    if (q.Step()) {
      known = true;
      entryFee = static_cast<int>(q.Int(0));
      finished = q.Int(1) != 0;
    }
  }
  if (finished) {
    // Applied before: report what was written then, change nothing.
    db::Stmt q(*db_,
               "SELECT level_before, level_after, xp_before, xp_after FROM history "
               "WHERE match_id = ? AND player_id = ?");
    for (const auto& side : outcome.sides) {
      q.Reset();
      q.Bind(1, outcome.matchId).Bind(2, side.playerId);
      // Stays at its defaults for a side without a history row, such as a bot or a match closed by
      // VoidUnfinishedMatches, so that the results still line up with the sides.
      XpChange c;
      if (q.Step())
        c = {static_cast<int>(q.Int(0)), static_cast<int>(q.Int(1)), static_cast<int>(q.Int(2)),
             static_cast<int>(q.Int(3))};
      result.push_back(c);
    }
    return result;
  }
  if (known) {
    db::Stmt up(*db_, "UPDATE matches SET answer = ?, finished_at = ? WHERE id = ?");
    up.Bind(1, outcome.answer).Bind(2, Now()).Bind(3, outcome.matchId).Run();
  } else {
    // A match that CreateMatch never recorded is added already finished, with a fee of 0. No fee
    // was charged for it, so a draw has nothing to give back.
    db::Stmt ins(*db_,
                 "INSERT INTO matches(id, match_type, entry_fee, answer, created_at, finished_at) "
                 "VALUES(?, ?, 0, ?, ?, ?)");
    ins.Bind(1, outcome.matchId).Bind(2, outcome.matchType).Bind(3, outcome.answer).Bind(4, Now()).Bind(5, Now()).Run();
  }
  const LeagueSettings& s = settings_;
  for (const auto& given : outcome.sides) {
    auto acc = given.playerId.empty() ? std::nullopt : AccountLocked(given.playerId);
    // A side without an account still gets an empty entry, which keeps result[i] matched to
    // sides[i]. Nothing is stored for it.
    if (!acc) {
      result.emplace_back();
      continue;
    }
    MatchOutcome::Side side = given;
    if (side.rivalId.empty()) {  // single-player: the player is the other side of the row
      side.rivalId = acc->id;
      side.rivalName = acc->name;
      side.rivalAvatar = acc->avatar;
      side.rivalLevel = acc->level;
    }
    // Must follow the block above: in single-player the rival is now the player's own account,
    // which this call skips.
    KeepRivalLocked(side);
    const bool win = side.outcome == "victory", draw = side.outcome == "draw", loss = side.outcome == "defeat";
    // A positive amount given by the match side wins over the rules. Otherwise, with the seeded
    // prizes, a victory in type 1 pays 100, a draw with a fee of 50 returns 50, and any other
    // outcome pays 0.
    int gold = side.goldWon > 0 ? side.goldWon : win ? At(s.prizeGold, outcome.matchType) : draw ? entryFee : 0;
    int xp = side.xpGained > 0 ? side.xpGained
             : win             ? MatchRules::VictoryXp(outcome.matchType)
             : draw            ? MatchRules::kDrawXp
                               : 0;
    // Starts from the account as read in this loop pass. Level and xp are then written as final
    // values, while the win, loss and draw counters are increased in SQL.
    XpChange c = MatchRules::AddXp(acc->level, acc->xp, xp, s.xpFormulaX, s.xpFormulaY);
    db::Stmt up(*db_,
                "UPDATE players SET level = ?, xp = ?, wins = wins + ?, losses = losses + ?, "
                "draws = draws + ? WHERE id = ?");
    up.Bind(1, c.levelAfter)
        .Bind(2, c.xpAfter)
        .Bind(3, win ? 1 : 0)
        .Bind(4, loss ? 1 : 0)
        .Bind(5, draw ? 1 : 0)
        .Bind(6, side.playerId)
        .Run();
    // The prize, or the fee returned on a draw, is keyed by the match, so one player can receive
    // it once per match.
    if (gold > 0) ApplyGold(*db_, side.playerId, gold, "prize", outcome.matchId, Now());
    // Saves the figures before and after the match; the branch for finished matches reads them
    // back to answer a repeated call with the same numbers.
    db::Stmt h(*db_,
               "INSERT OR IGNORE INTO history(player_id, match_id, rival_id, rival_name, "
               "rival_avatar, rival_level, answer, outcome, gold_won, xp_gained, level_before, "
               "level_after, xp_before, xp_after, at) "
               "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    h.Bind(1, side.playerId)
        .Bind(2, outcome.matchId)
        .Bind(3, side.rivalId)
        .Bind(4, side.rivalName)
        .Bind(5, side.rivalAvatar)
        .Bind(6, side.rivalLevel)
        .Bind(7, outcome.answer)
        .Bind(8, side.outcome)
        .Bind(9, gold)
        .Bind(10, xp)
        .Bind(11, c.levelBefore)
        .Bind(12, c.levelAfter)
        .Bind(13, c.xpBefore)
        .Bind(14, c.xpAfter)
        .Bind(15, Now())
        .Run();
    AddStandingLocked(side.playerId, win ? MatchRules::kVictoryPoints : draw ? MatchRules::kDrawPoints : 0);
    result.push_back(c);
  }
  // Until this point nothing is final, including the finish time. A failure on a later side undoes
  // the earlier ones, and the call can be repeated from the start.
  t.Commit();
  return result;
}

}  // namespace wrs
