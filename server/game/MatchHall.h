#pragma once
// Where players meet and matches are played: the league queues, every live match, and
// each player's sessions and current match. All of it behind one mutex, never held during
// a storage call (those run through `post`, on the store thread in the server) nor while
// frames go out (see TouchedSessions).

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/GamePorts.h"
#include "game/Match.h"
#include "game/Timers.h"
#include "game/TouchedSessions.h"
#include "game/Words.h"

namespace wrs {

class PlayerSession;

class MatchHall final : public std::enable_shared_from_this<MatchHall> {
public:
  // Runs storage work: in order on the store thread, or at once in tests.
  using Post = std::function<void(std::function<void()>)>;

  MatchHall(GameStore& store, const MatchServiceOptions& options, std::shared_ptr<const Lexicon> lexicon,
            std::shared_ptr<TimerQueue> timers, Post post);

  // A session joins its player once connected, and leaves when it closes or fails.
  void Attach(const std::shared_ptr<PlayerSession>& s);
  void Detach(const PlayerSession* s);

  // Requests of a session, one per SEND destination.
  void Start(const std::shared_ptr<PlayerSession>& from, int matchType);
  void Cancel(const std::shared_ptr<PlayerSession>& from);
  void Absent(const std::shared_ptr<PlayerSession>& from, bool away);
  void Fetch(const std::shared_ptr<PlayerSession>& from);
  void Submit(const std::shared_ptr<PlayerSession>& from, const std::string& word);
  void Validate(const std::shared_ptr<PlayerSession>& from, const std::string& word, const std::string& answer);
  void Hint(const std::shared_ptr<PlayerSession>& from, int type);

private:
  struct PlayerState {
    std::vector<std::shared_ptr<PlayerSession>> sessions;
    std::string current;  // the id of the last match formed for this player
    int waitingLeague = -1;
    std::uint64_t waitTicket = 0;
    std::uint64_t waitTimer = 0;
    bool forming = false;  // a match is being written for this player
    bool absent = false;
  };

  // A decided match on its way to the store.
  struct Finish {
    std::shared_ptr<Match> match;
    MatchOutcome outcome;
  };

  // Matchmaking.
  void StartNow(const std::shared_ptr<PlayerSession>& from, int matchType);
  void BotJoins(const std::string& id, std::uint64_t ticket);
  void Form(std::vector<std::string> humans, int matchType, bool withBot);
  void LeaveQueue(const std::string& id, PlayerState& p);
  void Enqueue(const std::string& id, PlayerState& p, int league);

  // Play.
  std::optional<Finish> SubmitLocked(TouchedSessions& t, const std::shared_ptr<PlayerSession>& from,
                                     const std::string& word);
  std::optional<Finish> PlayRow(TouchedSessions& t, const std::shared_ptr<Match>& m, Side& side, const Word& guess);
  Finish Conclude(const std::shared_ptr<Match>& m, const std::vector<Outcome>& outcomes);
  void Complete(std::optional<Finish> f);
  void CompleteNow(const Finish& f);
  void ChargeHintNow(const std::shared_ptr<PlayerSession>& from, int type, const std::shared_ptr<Match>& m);
  void TimeUp(const std::string& matchId);
  void BotMove(const std::shared_ptr<Match>& m, std::size_t sideIndex);
  void ScheduleBot(const std::shared_ptr<Match>& m, std::size_t sideIndex);

  // Players and their current match.
  std::shared_ptr<Match> CurrentMatch(const std::string& id);
  bool IsCurrent(const std::string& playerId, const std::string& matchId) const;
  void SetCurrent(const std::string& id, const std::string& matchId);
  void MaybeForget(const std::string& matchId);

  // Frames out; each session touched is flushed by `t` after the lock is released.
  static void ErrorTo(TouchedSessions& t, const std::shared_ptr<PlayerSession>& s, const char* type);
  void ErrorToPlayer(TouchedSessions& t, const std::string& id, const char* type);
  void Emit(TouchedSessions& t, const std::string& id, const std::string& body);

  GameStore& store_;
  const MatchServiceOptions options_;
  const std::shared_ptr<const Lexicon> lexicon_;
  const std::shared_ptr<TimerQueue> timers_;
  const Post post_;

  std::mutex mu_;
  std::mt19937_64 rng_;
  std::unordered_map<std::string, PlayerState> players_;
  std::unordered_map<std::string, std::shared_ptr<Match>> matches_;
  std::deque<std::string> queues_[3];  // waiting player ids per league
  std::uint64_t tickets_ = 0;
};

}  // namespace wrs
