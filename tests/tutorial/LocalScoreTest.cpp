// Scoring a guess on the device: letters in place, letters present elsewhere, and the
// repeated-letter rules, with what each guess adds to the hints' clues.

#include "tutorial/LocalScore.h"

#include <gtest/gtest.h>

#include <map>

namespace wr::tutorial {
namespace {

// Placeholder letters of the cases, as Persian letters of the keyboard.
std::string Persian(const std::string& placeholders) {
  static const std::map<char, std::string> letters = {{'a', "ب"}, {'b', "ا"}, {'c', "ر"}, {'d', "ن"},
                                                      {'e', "د"}, {'x', "س"}, {'y', "م"}, {'z', "ک"}};
  std::string out;
  for (char c : placeholders) out += letters.at(c);
  return out;
}

std::vector<std::string> PersianLetters(const std::string& placeholders) {
  std::vector<std::string> out;
  for (char c : placeholders) out.push_back(Persian(std::string(1, c)));
  return out;
}

TEST(LocalScore, ScoresEachLetterAndReconcilesRepeatedOnes) {
  struct Case {
    const char* answer;
    const char* guess;
    std::vector<int> status;
    std::vector<int> green, yellow;
    const char* red;
  };
  const Case cases[] = {
      // The second a is cleared by the first one, which is in place.
      {"abcde", "aabxy", {2, 0, 1, 0, 0}, {0}, {0, 1}, "xy"},
      // Of two copies present elsewhere only the first stays.
      {"abcde", "xaayz", {0, 1, 0, 0, 0}, {}, {0}, "xyz"},
      {"abcde", "aaaxy", {2, 0, 0, 0, 0}, {0}, {0}, "xy"},
      // The answer holds a twice: two marks for it.
      {"aabcd", "aaaxy", {2, 2, 1, 0, 0}, {0, 1}, {0, 1}, "xy"},
      // Three present marks for a letter the answer holds twice.
      {"aabcd", "xyaaa", {0, 0, 1, 1, 1}, {}, {1}, "xy"},
      {"abcbd", "bbxyz", {1, 2, 0, 0, 0}, {1}, {3, 1}, "xyz"},
      // Every letter elsewhere: every position becomes known as present.
      {"abcde", "edcba", {1, 1, 2, 1, 1}, {2}, {4, 3, 2, 1, 0}, ""},
      // Two doubled letters (four pairs): the repeated-letter rule goes to the one found
      // last (b), whose copy elsewhere keeps its mark; a copy of the other one (a) beside
      // its correct copy is cleared as any other letter's.
      {"ababc", "aaxbb", {2, 0, 0, 2, 1}, {0, 3}, {0, 2, 3}, "x"},
      {"abcde", "xyzxy", {0, 0, 0, 0, 0}, {}, {}, "xyzxy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " / " + c.guess);
    Clues clues;
    EXPECT_EQ(ScoreGuess(SplitLetters(Persian(c.answer)), SplitLetters(Persian(c.guess)), clues), c.status);
    EXPECT_EQ(clues.GreenWord, c.green);
    EXPECT_EQ(clues.YellowWord, c.yellow);
    EXPECT_EQ(clues.RedWord, PersianLetters(c.red));
  }
}

TEST(LocalScore, CluesGrowOnlyByWhatIsNew) {
  // A position already known keeps one entry; a wrong letter is recorded at every guess.
  Clues clues;
  const Letters answer = SplitLetters(Persian("abcde"));
  ScoreGuess(answer, SplitLetters(Persian("axbyz")), clues);
  ScoreGuess(answer, SplitLetters(Persian("azyxb")), clues);
  EXPECT_EQ(clues.GreenWord, (std::vector<int>{0}));
  EXPECT_EQ(clues.YellowWord, (std::vector<int>{0, 1}));
  EXPECT_EQ(clues.RedWord, PersianLetters("xyzzyx"));
}

TEST(LocalScore, OnlyFiveLetterWordsAreScored) {
  Clues clues;
  EXPECT_TRUE(ScoreGuess(SplitLetters(Persian("abcde")), SplitLetters(Persian("abcd")), clues).empty());
  EXPECT_TRUE(ScoreGuess(SplitLetters(""), SplitLetters(Persian("abcde")), clues).empty());
  EXPECT_TRUE(clues.RedWord.empty());
}

TEST(LocalScore, LettersAreCharactersNotBytes) {
  EXPECT_EQ(SplitLetters("پنجره"), (Letters{"پ", "ن", "ج", "ر", "ه"}));
  EXPECT_EQ(SplitLetters("آب"), (Letters{"آ", "ب"}));
  EXPECT_TRUE(SplitLetters("").empty());
}

}  // namespace
}  // namespace wr::tutorial
