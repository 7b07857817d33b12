#include "core/Store.h"

#include <nlohmann/json.hpp>

#include <chrono>

#include "core/Crypto.h"
#include "core/GoldLedger.h"
#include "core/Sqlite.h"
#include "core/StoreSchema.h"

namespace wrs {

using ledger::ApplyGold;
using ledger::GoldOf;

static_assert(std::size(kStoreMigrations) == Store::kSchemaVersion);

namespace {

// These texts are stored in standings.board. AddStandingLocked writes the same two words as
// literals, so a change here must be made there too, or the boards read back empty.
const char* BoardName(Board b) { return b == Board::Weekly ? "week" : "total"; }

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

// Stores the SHA-256 of the token and returns the clear text, which cannot be read back later.
// Earlier tokens of the player stay valid, so several devices can be signed in at once.
std::string NewTokenLocked(db::Db& db, const std::string& playerId, std::int64_t now) {
  std::string token = crypto::NewToken();
  db::Stmt ins(db, "INSERT INTO tokens(hash, player_id, created_at) VALUES(?, ?, ?)");
  ins.BindBlob(1, crypto::Sha256(token)).Bind(2, playerId).Bind(3, now).Run();
  return token;
}

}  // namespace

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

void Store::Migrate() {
  int version = SchemaVersion();
  if (version > kSchemaVersion)
    throw db::Error("database schema " + std::to_string(version) + " is newer than this server");
  for (int v = version; v < kSchemaVersion; ++v) {
    db::Transaction t(*db_);
    db_->Exec(kStoreMigrations[v]);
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

std::optional<BoardRow> Store::Standing(Board board, const std::string& playerId) {
  std::lock_guard lock(mu_);
  auto acc = AccountLocked(playerId);
  if (!acc) return std::nullopt;
  const std::int64_t period = board == Board::Weekly ? Week() : 0;
  std::int64_t updatedAt = 0;
  BoardRow r;
  {
    db::Stmt q(*db_, "SELECT score, updated_at FROM standings WHERE board = ? AND period = ? AND player_id = ?");
    q.Bind(1, BoardName(board)).Bind(2, period).Bind(3, playerId);
    if (!q.Step() || q.Int(0) <= 0) return std::nullopt;  // no points in this period: not on the board
    r.score = q.Int(0);
    updatedAt = q.Int(1);
  }
  r.id = acc->id;
  r.avatar = acc->avatar;
  r.name = acc->name;
  r.level = acc->level;
  // The place the board's own order gives the row (ties to whoever got there first), so
  // the rank, its medal and its prize are the ones the list shows.
  db::Stmt c(*db_,
             "SELECT COUNT(*) FROM standings WHERE board = ? AND period = ? AND score > 0 AND "
             "(score > ? OR (score = ? AND (updated_at < ? OR (updated_at = ? AND player_id < ?))))");
  c.Bind(1, BoardName(board))
      .Bind(2, period)
      .Bind(3, r.score)
      .Bind(4, r.score)
      .Bind(5, updatedAt)
      .Bind(6, updatedAt)
      .Bind(7, playerId);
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

}  // namespace wrs
