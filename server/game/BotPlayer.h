#pragma once
// A bot's guessing: it keeps every dictionary word consistent with the scores it got and
// picks its next guess by league. League 0 picks at random and sometimes guesses a word
// that ignores what it learned; league 1 picks at random among consistent words, often a
// common one; league 2 picks the common consistent word that splits the rest best.

#include <cstdint>
#include <random>
#include <vector>

#include "game/Words.h"

namespace wrs {

class BotPlayer {
public:
  BotPlayer(const Lexicon& lexicon, int league, std::uint64_t seed);
  Word NextGuess();
  void Learn(const Word& guess, const Score& score);
  std::size_t Candidates() const { return Candidates_().size(); }

private:
  Word BestSplit(const std::vector<Word>& pool);
  const Lexicon& lexicon_;
  int league_;
  std::mt19937_64 rng_;
  // Consistent dictionary and answer-list words, copied only after the first score (most
  // bots never need the whole dictionary of their own).
  bool learned_ = false;
  std::vector<Word> candidates_;
  std::vector<Word> common_;
  const std::vector<Word>& Candidates_() const { return learned_ ? candidates_ : lexicon_.Dictionary(); }
  const std::vector<Word>& Common_() const { return learned_ ? common_ : lexicon_.Answers(); }
};

}  // namespace wrs
