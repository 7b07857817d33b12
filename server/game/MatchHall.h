#pragma once
// Where players meet and matches are played. Three kinds of lock, always taken in this
// order and none held during a storage call (those run through `post`, on the store
// thread in the server) nor while frames go out (see TouchedSessions):
//  - the hall's: the league queues and each player's place in them;
//  - each match's own (Match::mu): its rows, hints, timers and decision;
//  - each player's (PlayerPresence): their sessions and current match.
// Rows, fetches, hints and results take no lock of the hall, so sessions of different
// matches never wait on each other.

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
#include "game/PlayerPresence.h"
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

  // A session joins its player once connected and keeps the presence returned for its
  // requests; it leaves when it closes or fails.
  std::shared_ptr<PlayerPresence> Attach(const std::shared_ptr<PlayerSession>& s);
  void Detach(const PlayerSession* s);

  // Requests of an attached session, one per SEND destination.
  void Start(const std::shared_ptr<PlayerSession>& from, int matchType);
  void Cancel(const std::shared_ptr<PlayerSession>& from);
  void Absent(const std::shared_ptr<PlayerSession>& from, bool away);
  void Fetch(const std::shared_ptr<PlayerSession>& from);
  void Submit(const std::shared_ptr<PlayerSession>& from, const std::string& word);
  void Validate(const std::shared_ptr<PlayerSession>& from, const std::string& word, const std::string& answer);
  void Hint(const std::shared_ptr<PlayerSession>& from, int type);

private:
  // A player's place in matchmaking (under the hall's lock).
  struct PlayerState {
    std::shared_ptr<PlayerPresence> presence;
    int waitingLeague = -1;
    std::uint64_t waitTicket = 0;
    std::uint64_t waitTimer = 0;
    bool forming = false;  // a match is being written for this player
    bool absent = false;
  };

  // A decided match on its way to the store, with whom to tell what.
  struct Finish {
    struct Told {
      std::weak_ptr<PlayerPresence> presence;
      Outcome outcome;
    };
    std::shared_ptr<Match> match;
    MatchOutcome outcome;
    std::vector<Told> told;  // the humans, in the order of outcome.sides
    bool single = false;
  };

  PlayerState& Player(const std::string& id);  // caller holds mu_

  // Matchmaking.
  void StartNow(const std::shared_ptr<PlayerSession>& from, int matchType);
  void BotJoins(const std::string& id, std::uint64_t ticket);
  void Form(std::vector<std::string> humans, int matchType, bool withBot);
  void LeaveQueue(const std::string& id, PlayerState& p);
  void Enqueue(const std::string& id, PlayerState& p, int league);

  // The sender's current match for a guess that is a dictionary word; else the error is
  // sent and the match is null.
  std::shared_ptr<Match> MatchForGuess(TouchedSessions& t, const std::shared_ptr<PlayerSession>& from,
                                       const std::optional<Word>& guess);
  // Play; the functions named Locked run under the match's lock.
  std::optional<Finish> SubmitLocked(TouchedSessions& t, const std::shared_ptr<PlayerSession>& from,
                                     const std::shared_ptr<Match>& m, const Word& guess);
  std::optional<Finish> PlayRowLocked(TouchedSessions& t, const std::shared_ptr<Match>& m, Side& side,
                                      const Word& guess);
  Finish ConcludeLocked(const std::shared_ptr<Match>& m, const std::vector<Outcome>& outcomes);
  void Complete(std::optional<Finish> f);
  void CompleteNow(const Finish& f);
  void ChargeHintNow(const std::shared_ptr<PlayerSession>& from, int type, const std::shared_ptr<Match>& m);
  void TimeUp(const std::shared_ptr<Match>& m);
  void BotMove(const std::shared_ptr<Match>& m, std::size_t sideIndex);
  void ScheduleBotLocked(const std::shared_ptr<Match>& m, std::size_t sideIndex);

  // Frames out; each session touched is flushed by `t` after the locks are released.
  static void ErrorTo(TouchedSessions& t, const std::shared_ptr<PlayerSession>& s, const char* type);
  static void EmitTo(TouchedSessions& t, const Side& side, const std::string& body);

  GameStore& store_;
  const MatchServiceOptions options_;
  const std::shared_ptr<const Lexicon> lexicon_;
  const std::shared_ptr<TimerQueue> timers_;
  const Post post_;

  std::mutex mu_;  // the hall's lock: guards what follows
  std::mt19937_64 rng_;
  std::unordered_map<std::string, PlayerState> players_;
  std::deque<std::string> queues_[3];  // waiting player ids per league
  std::uint64_t tickets_ = 0;
};

}  // namespace wrs
