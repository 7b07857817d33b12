#pragma once
// One match as the match service keeps it: its answer, clock and sides with their rows.
// Plain data with the operations that need nothing but the match itself. Its play is
// guarded by its own lock, so matches never wait on each other.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/BotPlayer.h"
#include "game/GamePorts.h"
#include "game/MatchDecision.h"
#include "game/Words.h"

namespace wrs {

class PlayerPresence;
class PlayerSession;

inline constexpr int kSinglePlayer = 3;  // the MatchType of single-player
inline constexpr int kHintTypes = 3;

struct Side {
  std::string playerId;  // a bot's id starts with "bot-"
  bool bot = false;
  std::weak_ptr<PlayerPresence> presence;  // a human's sessions and current match
  PlayerCard card;
  std::vector<Score> rows;
  std::vector<Word> guesses;
  int foundAt = 0;          // rows used when the word was found before the decision
  bool foundLater = false;  // found with validate after the decision
  std::array<bool, kHintTypes> hintUsed{};
  std::array<bool, kHintTypes> hintPending{};  // being charged
  // Sessions that asked for a hint again while it was being charged: answered with its outcome.
  std::array<std::vector<std::weak_ptr<PlayerSession>>, kHintTypes> hintAskedAgain;
  std::unique_ptr<BotPlayer> brain;
  std::uint64_t botTimer = 0;
  Outcome outcome = Outcome::Draw;  // set when the match is decided

  int RowsUsed() const { return static_cast<int>(rows.size()); }
  // Not found yet (before or after the decision) and a row left.
  bool CanPlay() const { return !foundAt && !foundLater && RowsUsed() < kRows; }
  // Scores a guess and keeps it.
  Score AddRow(const Word& guess, const Word& answer);
};

struct Match {
  // Set when the match is formed, then only read.
  std::string id;
  int type = 0;
  Word answer{};
  std::int64_t createdMs = 0;  // wall clock, sent as createdDate
  double endsAt = 0;           // monotonic seconds, grace included

  // Guards what follows, and the sides' rows, hints, timers and outcomes. Taken after
  // the hall's lock and before any player's.
  std::mutex mu;
  std::vector<Side> sides;  // in the order the match was made (identities fixed)
  bool decided = false;
  std::uint64_t endTimer = 0;
  std::mt19937_64 rng;  // hints and bot pauses

  Side* SideOf(const std::string& playerId);
  bool AnyRows() const;
  std::optional<std::vector<Outcome>> Decide(bool timeUp) const;
  // Marks the match decided with these outcomes and returns the record to store.
  MatchOutcome Conclude(const std::vector<Outcome>& outcomes);
};

// A random id: the prefix and 16 hexadecimal digits.
std::string RandomId(const char* prefix, std::mt19937_64& rng);

}  // namespace wrs
