/*
 * Picks a bot's guesses from two word lists, the whole dictionary and the common answers, which
 * Learn narrows after each score. NextGuess reads both lists and chooses by league, either at
 * random or through BestSplit. The choices draw on one seeded generator, so the order of calls
 * affects later guesses.
 */
#include "game/BotPlayer.h"

#include <algorithm>
#include <array>

namespace wrs {
namespace {

constexpr std::size_t kGuessSample = 120;   // guesses tried by the best-split search
constexpr std::size_t kAnswerSample = 400;  // answers each try is scored against

// The list must not be empty: size() - 1 would wrap around to a huge upper bound.
template <typename R>
const Word& Pick(const std::vector<Word>& v, R& rng) {
  std::uniform_int_distribution<std::size_t> d(0, v.size() - 1);
  return v[d(rng)];
}

// Keeps the words that, taken as the answer, would have given this guess the same score.
std::vector<Word> Filter(const std::vector<Word>& v, const Word& guess, const Score& score) {
  const int code = ScoreCode(score);
  std::vector<Word> out;
  for (const auto& w : v)
    if (ScoreCode(ScoreGuess(guess, w)) == code) out.push_back(w);
  return out;
}

}  // namespace

BotPlayer::BotPlayer(const Lexicon& lexicon, int league, std::uint64_t seed)
    : lexicon_(lexicon), league_(league), rng_(seed) {}

Word BotPlayer::NextGuess() {
  std::uniform_real_distribution<double> coin(0, 1);
  const auto& candidates = Candidates_();
  const auto& common = Common_();
  if (candidates.empty()) return Pick(lexicon_.Dictionary(), rng_);
  switch (league_) {
    case 0:
      if (coin(rng_) < 0.3) return Pick(lexicon_.Dictionary(), rng_);
      return Pick(candidates, rng_);
    case 1:
      if (!common.empty() && coin(rng_) < 0.5) return Pick(common, rng_);
      return Pick(candidates, rng_);
    default: return BestSplit(common.empty() ? candidates : common);
  }
}

Word BotPlayer::BestSplit(const std::vector<Word>& pool) {
  // With one or two words left, no guess can split the pool better than naming one of them.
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
    // Four answers split 2 and 2 cost 8, all in one bucket cost 16, and one in each of four cost
    // 4.
    for (auto b : buckets) cost += static_cast<std::uint64_t>(b) * b;
    if (cost < bestCost) {
      bestCost = cost;
      best = g;
    }
  }
  return best;
}

// learned_ must be set last. Until then the accessors return the lexicon's lists; set earlier, the
// first call would filter the empty members and lose every word.
void BotPlayer::Learn(const Word& guess, const Score& score) {
  candidates_ = Filter(Candidates_(), guess, score);
  common_ = Filter(Common_(), guess, score);
  learned_ = true;
}

}  // namespace wrs
