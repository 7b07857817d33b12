#pragma once
// The seam between the server's transport and storage (server/core) and its match side
// (server/game). The core owns sockets, TLS, HTTP and SQLite; the game side owns STOMP,
// matchmaking, words, scoring, bots and deciding matches.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrs {

// One player's public card as match events show it.
struct PlayerCard {
  std::string id;  // also the STOMP user name
  std::string name;
  std::int64_t tag = 0;
  int level = 1;
  int xp = 0;
  int win = 0;
  int loss = 0;
  int gold = 0;
  std::optional<int> avatar;
};

// The per-league game settings (index = MatchType; 3 is single-player).
struct LeagueSettings {
  std::vector<int> prizeGold;              // match.prize.winner.gold
  std::vector<int> prizeGrail;             // match.prize.winner.grail
  std::vector<int> entryGold;              // match.entry.gold
  std::vector<int> durationSeconds;        // match.duration.seconds
  std::vector<std::vector<int>> hintCost;  // match.hint.cost.gold, [type 0,1,2] per MatchType
  int xpFormulaX = 50;                     // experience per level step
  int xpFormulaY = 100;                    // base experience; level L completes at Y + X*L
};

// One finished match as it is written: applied exactly once per matchId.
struct MatchOutcome {
  std::string matchId;
  int matchType = 0;
  std::string answer;
  struct Side {
    std::string playerId;  // empty for a bot
    std::string rivalId;   // the other side's id (bot ids included); empty when single-player
    std::string rivalName;
    std::optional<int> rivalAvatar;
    int rivalLevel = 1;
    std::string outcome;  // "victory", "defeat" or "draw"
    int goldWon = 0;
    int xpGained = 0;
    int rivalWin = 0;  // the rival's record as the match showed it: a bot has no account
    int rivalLoss = 0;
  };
  std::vector<Side> sides;  // only human players
};

// Results of applying an outcome to one player: level and experience before and after.
struct XpChange {
  int levelBefore = 1, levelAfter = 1, xpBefore = 0, xpAfter = 0;
};

// Storage the match side needs. Every call is one committed SQLite transaction and is
// safe to call from any thread. The match service makes all of its calls from one thread
// of its own (the store thread), never from a network thread, and never while it holds a
// lock of its own; a slow commit delays only other storage work.
class GameStore {
public:
  virtual ~GameStore() = default;
  virtual std::optional<PlayerCard> Player(const std::string& playerId) = 0;
  virtual LeagueSettings Settings() = 0;
  // Creates the match row and takes every listed player's entry fee in one transaction.
  // Returns false (and changes nothing) when any of them lacks the gold.
  virtual bool CreateMatch(const std::string& matchId, int matchType, const std::vector<std::string>& humanPlayerIds,
                           int entryFee) = 0;
  // Charges a hint once per (match, player, type); false when the gold is short or it
  // was already bought.
  virtual bool ChargeHint(const std::string& matchId, const std::string& playerId, int type, int price) = 0;
  // Writes results, gold prizes, experience, levels, history, notifications and standings.
  // Applying the same matchId twice changes nothing the second time. Returns the
  // experience change per human player, in the order of outcome.sides.
  virtual std::vector<XpChange> FinishMatch(const MatchOutcome& outcome) = 0;
};

// The transport side of one STOMP connection, given to the session by the core.
class StompPeer {
public:
  virtual ~StompPeer() = default;
  virtual void SendText(std::string frame) = 0;  // one WebSocket text message; thread-safe
  virtual void Close() = 0;                      // close the WebSocket after pending writes
};

// One STOMP session over one authenticated WebSocket. The core calls OnText for every
// text message (in order, never concurrently for one session) and OnClosed once.
class StompSession {
public:
  virtual ~StompSession() = default;
  virtual void OnText(std::string_view frame) = 0;
  virtual void OnClosed() = 0;
};

// The match service: one per server process.
class MatchService {
public:
  virtual ~MatchService() = default;
  // playerId comes from the validated access token of the WebSocket upgrade.
  virtual std::shared_ptr<StompSession> OpenSession(const std::string& playerId, std::shared_ptr<StompPeer> peer) = 0;
};

struct MatchServiceOptions {
  using Seconds = std::chrono::duration<double>;
  std::string dictionaryPath;  // one word a line (assets/words/dictionary.txt)
  std::string answersPath;     // curated answers (server/data/answers.txt)
  Seconds botWait{8.0};        // matchmaking wait before a bot joins
  std::uint64_t seed = 0;      // 0: random
  Seconds botMinRow{7.0};      // a bot's pause before each row: uniform in [min, max]
  Seconds botMaxRow{18.0};
  Seconds grace{1.0};       // the server's clock runs this much past the match end
  int botAvatarCount = 24;  // bots wear avatars 0 .. count-1
};

// Made by server/game; runs its own timers on an internal thread. Loads both word lists
// and throws std::runtime_error when they cannot be read.
// Order of teardown for the core: stop feeding sessions (OnClosed for each), then destroy
// the service, then the store. A session that outlives the service ignores its frames.
std::unique_ptr<MatchService> MakeMatchService(GameStore& store, const MatchServiceOptions& options);

}  // namespace wrs
