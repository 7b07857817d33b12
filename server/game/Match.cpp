/*
 * Keeps a match's rows and turns them into a result. AddRow scores and stores guesses, Decide
 * passes each side's progress to DecideOutcome, and Conclude writes the chosen outcomes into the
 * sides and builds the record for storage.
 */
#include "game/Match.h"

#include <cstdio>
#include <iterator>
#include <span>

namespace wrs {

// rows and guesses grow together, so one index reads a guess and its score. foundAt is left to the
// caller.
Score Side::AddRow(const Word& guess, const Word& answer) {
  const Score score = ScoreGuess(guess, answer);
  rows.push_back(score);
  guesses.push_back(guess);
  return score;
}

Side* Match::SideOf(const std::string& playerId) {
  for (auto& s : sides)
    if (s.playerId == playerId) return &s;
  return nullptr;
}

bool Match::AnyRows() const {
  for (const auto& s : sides)
    if (!s.rows.empty()) return true;
  return false;
}

std::optional<std::vector<Outcome>> Match::Decide(bool timeUp) const {
  SideProgress progress[2];  // asked after every row: no allocation
  if (sides.size() > std::size(progress)) return std::nullopt;
  for (std::size_t i = 0; i < sides.size(); ++i) progress[i] = {sides[i].RowsUsed(), sides[i].foundAt};
  return DecideOutcome(std::span<const SideProgress>(progress, sides.size()), timeUp);
}

// Needs one outcome per side, in the order of sides, as the index is not checked. A bot gets its
// outcome but no entry in the record, and goldWon and xpGained keep their zero defaults here.
MatchOutcome Match::Conclude(const std::vector<Outcome>& outcomes) {
  decided = true;
  MatchOutcome record;
  record.matchId = id;
  record.matchType = type;
  record.answer = WordText(answer);
  for (std::size_t i = 0; i < sides.size(); ++i) {
    auto& s = sides[i];
    s.outcome = outcomes[i];
    if (s.bot) continue;
    MatchOutcome::Side o;
    o.playerId = s.playerId;
    o.outcome = OutcomeName(s.outcome);
    if (sides.size() == 2) {
      // With two sides, 1 - i is the other one: 0 gives 1 and 1 gives 0.
      const auto& r = sides[1 - i];
      o.rivalId = r.playerId;
      o.rivalName = r.card.name;
      o.rivalAvatar = r.card.avatar;
      o.rivalLevel = r.card.level;
      o.rivalWin = r.card.win;
      o.rivalLoss = r.card.loss;
    }
    record.sides.push_back(std::move(o));
  }
  return record;
}

std::string RandomId(const char* prefix, std::mt19937_64& rng) {
  std::uniform_int_distribution<std::uint64_t> d;
  char buf[40];
  // The digits and the terminator take 17 of the 40 bytes, so a prefix over 23 characters would
  // cut off random digits.
  std::snprintf(buf, sizeof buf, "%s%016llx", prefix, static_cast<unsigned long long>(d(rng)));
  return buf;
}

}  // namespace wrs
