// The free hints' picks: the weighted position draw, and each hint drawing only what the
// clues do not hold yet, with a seeded random source; a hint with nothing left to pick
// comes back empty instead of drawing for ever.

#include "tutorial/TutorialHints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "scenes/BoardBuilder.h"

namespace wr::tutorial {
namespace {

class SeededRandom final : public platform::Random {
public:
  explicit SeededRandom(unsigned seed) : engine_(seed) {}
  int Range(int minInclusive, int maxExclusive) override {
    ++draws;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
  }
  int draws = 0;

private:
  std::mt19937 engine_;
};

std::vector<Letters> Keyboard() {
  std::vector<Letters> rows;
  for (const auto& row : scenes::kKeyboardRows) {
    Letters keys;
    for (const char* key : row)
      if (key) keys.emplace_back(key);
    rows.push_back(keys);
  }
  return rows;
}

bool Holds(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

TEST(TutorialHints, PositionsAreWeightedElevenTenTenTenNine) {
  platform::ScriptedRandom random;
  std::vector<int> counts(5);
  for (int d = 0; d < 50; ++d) {
    random.Push(d);
    ++counts[static_cast<std::size_t>(DrawPosition(random))];
  }
  EXPECT_EQ(counts, (std::vector<int>{11, 10, 10, 10, 9}));
  for (auto [d, position] : {std::pair{10, 0}, {11, 1}, {20, 1}, {21, 2}, {30, 2}, {31, 3}, {40, 3}, {41, 4}}) {
    random.Push(d);
    EXPECT_EQ(DrawPosition(random), position) << d;
  }
}

TEST(TutorialHints, TheCorrectLetterHintPicksAPlaceNotKnownYet) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SeededRandom random(seed);
    Clues clues;
    clues.GreenWord = {static_cast<int>(seed % 5), static_cast<int>((seed + 2) % 5)};
    const std::vector<int> before = clues.GreenWord;
    const std::optional<int> p = PickCorrectPosition(random, clues);
    ASSERT_TRUE(p) << seed;
    EXPECT_FALSE(Holds(before, *p)) << seed;
    EXPECT_EQ(clues.GreenWord.back(), *p);
  }
  SeededRandom random(7);
  Clues four;
  four.GreenWord = {3, 0, 4, 1};
  EXPECT_EQ(PickCorrectPosition(random, four), 2);
  // Every place known: nothing to reveal, and nothing drawn.
  Clues all;
  all.GreenWord = {0, 1, 2, 3, 4};
  random.draws = 0;
  EXPECT_EQ(PickCorrectPosition(random, all), std::nullopt);
  EXPECT_EQ(random.draws, 0);
  EXPECT_EQ(all.GreenWord.size(), 5u);
}

TEST(TutorialHints, ThePresentLettersHintRevealsByHowMuchIsKnown) {
  struct Case {
    std::vector<int> yellow;
    std::size_t picks;
  };
  const Case cases[] = {{{}, 2},
                        {{0}, 2},
                        {{0, 1, 2}, 2},
                        {{4, 3, 2, 1}, 1},
                        // Entries count with their repeats: four entries over two places reveal one.
                        {{0, 0, 1, 1}, 1},
                        {{0, 1, 2, 3, 4}, 0},
                        {{2, 2, 2, 2, 2}, 0}};
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 50; ++seed) {
      SCOPED_TRACE(::testing::Message() << c.yellow.size() << " known, seed " << seed);
      SeededRandom random(seed);
      Clues clues;
      clues.YellowWord = c.yellow;
      const std::vector<int> picks = PickIncludedPositions(random, clues);
      ASSERT_EQ(picks.size(), c.picks);
      for (int p : picks) EXPECT_FALSE(Holds(c.yellow, p));
      EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), picks.size());
      EXPECT_EQ(clues.YellowWord.size(), c.yellow.size() + c.picks);
    }
  }
}

TEST(TutorialHints, TheWrongLettersHintMarksThreeKeysOutsideTheAnswer) {
  const std::vector<Letters> keys = Keyboard();
  const Letters answer = SplitLetters("پنجره");
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    SeededRandom random(seed);
    Clues clues;
    clues.RedWord = {"س", "م"};
    const std::vector<std::string> picks = PickWrongLetters(random, keys, answer, clues);
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_EQ(std::set<std::string>(picks.begin(), picks.end()).size(), 3u);
    for (const std::string& letter : picks) {
      EXPECT_EQ(std::count(answer.begin(), answer.end(), letter), 0) << letter;
      EXPECT_NE(letter, "س");
      EXPECT_NE(letter, "م");
    }
    EXPECT_EQ(clues.RedWord, (std::vector<std::string>{"س", "م", picks[0], picks[1], picks[2]}));
  }
}

TEST(TutorialHints, TheWrongLettersHintDrawsARowThenAKey) {
  // Row by the first draw (0..10, 11..20, 21..29), key by the second; a key in the answer
  // or already known is drawn again.
  const std::vector<Letters> keys = Keyboard();
  platform::ScriptedRandom random;
  for (int v : {10, 0, 11, 2, 20, 1, 21, 0, 29, 9}) random.Push(v);
  Clues clues;
  clues.RedWord = {"ش"};
  // Row 0 key 0 is ض; row 1 key 2 is ی (in the answer); row 1 key 1 is س; row 2 key 0 is
  // آ; row 2 key 9 is و.
  EXPECT_EQ(PickWrongLetters(random, keys, SplitLetters("بیدار"), clues), (std::vector<std::string>{"ض", "س", "آ"}));
}

TEST(TutorialHints, TheWrongLettersHintTakesWhatIsLeftAndStops) {
  const std::vector<Letters> keys = Keyboard();
  const Letters answer = SplitLetters("پنجره");
  Clues clues;
  for (const Letters& row : keys)
    for (const std::string& letter : row)
      if (letter != "ض" && letter != "و" && std::count(answer.begin(), answer.end(), letter) == 0)
        clues.RedWord.push_back(letter);
  SeededRandom random(3);
  std::vector<std::string> picks = PickWrongLetters(random, keys, answer, clues);
  std::sort(picks.begin(), picks.end());
  EXPECT_EQ(picks, (std::vector<std::string>{"ض", "و"}));
  // Nothing left at all: an empty pick, at once.
  random.draws = 0;
  EXPECT_TRUE(PickWrongLetters(random, keys, answer, clues).empty());
  EXPECT_EQ(random.draws, 0);
  EXPECT_TRUE(PickWrongLetters(random, {}, answer, clues).empty());
}

}  // namespace
}  // namespace wr::tutorial
