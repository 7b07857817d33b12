#include "game/BotPlayer.h"

#include <algorithm>
#include <array>

namespace wrs {
namespace {

constexpr std::size_t kGuessSample = 120;   // guesses tried by the best-split search
constexpr std::size_t kAnswerSample = 400;  // answers each try is scored against

template <typename R>
const Word& Pick(const std::vector<Word>& v, R& rng) {
  std::uniform_int_distribution<std::size_t> d(0, v.size() - 1);
  return v[d(rng)];
}

void Filter(std::vector<Word>& v, const Word& guess, const Score& score) {
  const int code = ScoreCode(score);
  std::erase_if(v, [&](const Word& w) { return ScoreCode(ScoreGuess(guess, w)) != code; });
}

}  // namespace

BotPlayer::BotPlayer(const Lexicon& lexicon, int league, std::uint64_t seed)
    : lexicon_(lexicon),
      league_(league),
      rng_(seed),
      candidates_(lexicon.Dictionary()),
      common_(lexicon.Answers()) {}

Word BotPlayer::NextGuess() {
  std::uniform_real_distribution<double> coin(0, 1);
  if (candidates_.empty()) return Pick(lexicon_.Dictionary(), rng_);
  switch (league_) {
    case 0:
      if (coin(rng_) < 0.3) return Pick(lexicon_.Dictionary(), rng_);
      return Pick(candidates_, rng_);
    case 1:
      if (!common_.empty() && coin(rng_) < 0.5) return Pick(common_, rng_);
      return Pick(candidates_, rng_);
    default:
      return BestSplit(common_.empty() ? candidates_ : common_);
  }
}

Word BotPlayer::BestSplit(const std::vector<Word>& pool) {
  if (pool.size() <= 2) return pool.front();
  std::vector<Word> guesses = pool, answers = pool;
  std::shuffle(guesses.begin(), guesses.end(), rng_);
  if (guesses.size() > kGuessSample) guesses.resize(kGuessSample);
  std::shuffle(answers.begin(), answers.end(), rng_);
  if (answers.size() > kAnswerSample) answers.resize(kAnswerSample);
  // The guess whose score buckets have the smallest sum of squares leaves the fewest
  // words on average.
  Word best = guesses.front();
  std::uint64_t bestCost = UINT64_MAX;
  std::array<std::uint32_t, 243> buckets{};
  for (const auto& g : guesses) {
    buckets.fill(0);
    for (const auto& a : answers) ++buckets[static_cast<std::size_t>(ScoreCode(ScoreGuess(g, a)))];
    std::uint64_t cost = 0;
    for (auto b : buckets) cost += static_cast<std::uint64_t>(b) * b;
    if (cost < bestCost) {
      bestCost = cost;
      best = g;
    }
  }
  return best;
}

void BotPlayer::Learn(const Word& guess, const Score& score) {
  Filter(candidates_, guess, score);
  Filter(common_, guess, score);
}

}  // namespace wrs
