#pragma once
// The server's SQLite storage: accounts, tokens (hashes only), gold, experience, matches,
// history, notifications, standings, news, avatars and Google link codes. One connection
// guarded by one mutex; every public call is one committed transaction.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/MatchRules.h"
#include "game/GamePorts.h"

namespace wrs {

namespace db {
class Db;
}

struct Account {
  std::string id;
  std::string name;
  std::int64_t tag = 0;
  int gold = 0;
  int level = 1;
  int xp = 0;
  int wins = 0;
  int losses = 0;
  std::optional<int> avatar;
  std::optional<std::string> email;
};

struct AvatarEntry {
  int id = 0;
  int price = 0;
  bool owned = false;
};

struct BoardRow {
  std::string id;
  std::optional<int> avatar;
  std::string name;
  int level = 1;
  std::int64_t score = 0;
  int rank = 0;
};

struct HistoryRow {
  std::string rivalId;
  std::string rivalName;
  std::optional<int> rivalAvatar;
  int rivalLevel = 1;
  std::string answer;
  std::string outcome;
};

struct NewsItem {
  std::string id;
  std::string body;
  std::optional<std::string> link;
};

enum class UnlockResult { Unlocked, AlreadyOwned, UnknownAsset, NotEnoughGold };
enum class Board { Weekly, Total };

class Store final : public GameStore {
public:
  using Clock = std::function<std::int64_t()>;  // seconds since the epoch, UTC
  explicit Store(const std::string& path, Clock clock = {});
  ~Store() override;

  static constexpr int kSchemaVersion = 4;
  int SchemaVersion();

  struct Registered {
    std::string playerId;
    std::string token;  // the only time the clear token exists
  };
  Registered RegisterGuest();
  std::string NewTokenFor(const std::string& playerId);
  std::optional<std::string> PlayerForToken(const std::string& token);

  std::optional<Account> GetAccount(const std::string& playerId);
  // Another player's public card: an account, or a bot as the matches it played showed it.
  std::optional<Account> PublicCard(const std::string& id);
  void Rename(const std::string& playerId, const std::string& name);
  bool ChooseAvatar(const std::string& playerId, int avatar);  // false: not owned, not free

  // (id, value text) of each known id asked for, in the order asked.
  std::vector<std::pair<std::string, std::string>> SettingValues(const std::vector<std::string>& ids);
  int IntSetting(const std::string& id, int fallback);
  // A value that wins over the stored one for the life of this store (nothing is written).
  void OverrideSetting(const std::string& id, const std::string& value);

  std::vector<AvatarEntry> Avatars(const std::string& playerId);
  UnlockResult Unlock(const std::string& playerId, int avatarId);

  std::vector<BoardRow> Leaderboard(Board board, int limit);
  // The player's row as the board orders it, rank filled in; nullopt without points in
  // the board's period (or without the player).
  std::optional<BoardRow> Standing(Board board, const std::string& playerId);

  std::vector<HistoryRow> History(const std::string& playerId, int limit);
  int UnseenNotifications(const std::string& playerId);
  void ClearNotifications(const std::string& playerId);

  std::optional<NewsItem> CurrentNews();

  // A one-time code for the given e-mail, valid for ten minutes; only its hash is kept.
  std::string IssueGoogleCode(const std::string& email);
  // Redeems a code: the account already linked to its e-mail, or else the caller's
  // account, which gets the e-mail. Returns a new token for that account.
  std::optional<std::string> RedeemGoogleCode(const std::string& code, const std::string& callerId);

  // Matches live in the server's memory: one the store has no end for was cut short by a
  // stop or a crash. Each such match is closed without a result, and its entry fees and
  // hint prices go back to its players (once, whatever happens to this call). Run at start,
  // before any match is made; returns how many matches were closed.
  int VoidUnfinishedMatches();

  // Sum of the gold ledger of one player (start gold included): for consistency checks.
  std::int64_t LedgerSum(const std::string& playerId);

  // GameStore
  std::optional<PlayerCard> Player(const std::string& playerId) override;
  LeagueSettings Settings() override;
  bool CreateMatch(const std::string& matchId, int matchType, const std::vector<std::string>& humanPlayerIds,
                   int entryFee) override;
  bool ChargeHint(const std::string& matchId, const std::string& playerId, int type, int price) override;
  std::vector<XpChange> FinishMatch(const MatchOutcome& outcome) override;

private:
  void Migrate();
  std::int64_t Now() const;
  std::int64_t Week() const;
  void LoadSettingsLocked();
  void AddStandingLocked(const std::string& playerId, int points);
  std::optional<Account> AccountLocked(const std::string& playerId);
  std::optional<std::string> SettingLocked(const std::string& id);
  void KeepRivalLocked(const MatchOutcome::Side& side);

  std::mutex mu_;
  std::unique_ptr<db::Db> db_;
  Clock clock_;
  LeagueSettings settings_;
  std::map<std::string, std::string> overrides_;
};

}  // namespace wrs
