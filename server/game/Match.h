#pragma once
// One match as the match service keeps it: its answer, clock and sides with their rows.
// Plain data with the operations that need nothing but the match itself.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/BotPlayer.h"
#include "game/GamePorts.h"
#include "game/MatchDecision.h"
#include "game/Words.h"

namespace wrs {

inline constexpr int kSinglePlayer = 3;  // the MatchType of single-player
inline constexpr int kHintTypes = 3;

struct Side {
  std::string playerId;  // a bot's id starts with "bot-"
  bool bot = false;
  PlayerCard card;
  std::vector<Score> rows;
  std::vector<Word> guesses;
  int foundAt = 0;          // rows used when the word was found before the decision
  bool foundLater = false;  // found with validate after the decision
  std::array<bool, kHintTypes> hintUsed{};
  std::array<bool, kHintTypes> hintPending{};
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
  std::string id;
  int type = 0;
  Word answer{};
  std::int64_t createdMs = 0;  // wall clock, sent as createdDate
  double endsAt = 0;           // monotonic seconds, grace included
  std::vector<Side> sides;     // in the order the match was made
  bool decided = false;
  std::uint64_t endTimer = 0;

  Side* SideOf(const std::string& playerId);
  bool AnyRows() const;
  std::optional<std::vector<Outcome>> Decide(bool timeUp) const;
  // Marks the match decided with these outcomes and returns the record to store.
  MatchOutcome Conclude(const std::vector<Outcome>& outcomes);
};

// A random id: the prefix and 16 hexadecimal digits.
std::string RandomId(const char* prefix, std::mt19937_64& rng);

}  // namespace wrs
