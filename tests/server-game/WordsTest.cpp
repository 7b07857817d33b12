/*
 * Checks how text becomes a Word, how a guess is scored and what a Lexicon keeps, then lets bots
 * play whole games with these parts. The bot tests and the check of the curated answers read the
 * real word files below the directory in WR_SOURCE_DIR. In a game NextGuess and Learn take turns:
 * each score goes back to the bot before its next guess.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "game/BotPlayer.h"
#include "game/Words.h"

namespace wrs {
namespace {

// For texts that must parse. A failure is recorded but the test goes on with an empty Word,
// because the fatal ASSERT macros cannot be used in a function that returns a value.
Word W(const std::string& text) {
  auto w = ParseWord(text);
  EXPECT_TRUE(w.has_value()) << text;
  return w.value_or(Word{});
}

std::string SourceDir() {
  const char* d = std::getenv("WR_SOURCE_DIR");
  // Without the variable the paths are relative, so the tests must then be started from the top of
  // the source tree.
  return d ? d : ".";
}

TEST(Words, ParsesFivePersianLettersAndFoldsArabicForms) {
  EXPECT_EQ(WordText(W("ستاره")), "ستاره");
  EXPECT_EQ(W("شيرين"), W("شیرین")) << "Arabic yeh folds to Persian yeh";
  EXPECT_EQ(W("كلوچه"), W("کلوچه")) << "Arabic kaf folds to Persian kaf";
  // The elements of a Word are letter indexes, not characters or bytes.
  EXPECT_EQ(W("آسمان")[0], *LetterIndex(U'آ'));
  struct Case {
    const char* label;
    // The broken row is four good letters and the first byte of a two-byte character. The overlong
    // row is five times a character spelled in more bytes than it needs, so it has the right count
    // but is still refused.
    std::string text;
  } refused[] = {
      {"four letters", "ستار"},
      {"six letters", "ستاره‌"},
      {"latin", "hello"},
      {"digits", "12345"},
      {"space inside", "ست ره"},
      {"trailing space", "ستاره "},
      {"hamza", "ستاءه"},
      {"empty", ""},
      {"broken utf-8", std::string("ستار") + "\xD8"},
      {"overlong utf-8", "\xC0\xAF\xC0\xAF\xC0\xAF\xC0\xAF\xC0\xAF"},
  };
  for (const auto& c : refused) EXPECT_FALSE(ParseWord(c.text).has_value()) << c.label;
}

TEST(Words, ScoresRepeatedLettersTheStandardWay) {
  struct Case {
    const char* label;
    const char* guess;
    const char* answer;
    // 2 is the right place, 1 elsewhere in the answer, 0 neither. Exact matches are taken first,
    // then the other letters from left to right, each using up one free copy in the answer. For
    // ببسسس against سابتث the answer has one ب and one س, so only the first of each is marked: 1,
    // 0, 1, 0, 0.
    Score want;
  } cases[] = {
      {"exact", "ابتثج", "ابتثج", {2, 2, 2, 2, 2}},
      {"nothing shared", "سسسسس", "ابتثج", {0, 0, 0, 0, 0}},
      {"all present elsewhere", "بتثجا", "ابتثج", {1, 1, 1, 1, 1}},
      {"repeated guess letter, single in answer, exact wins", "ببببب", "ابتثج", {0, 2, 0, 0, 0}},
      {"repeated guess letter marked once", "ببسسس", "سابتث", {1, 0, 1, 0, 0}},
      {"answer letter twice, guess uses both", "تااسس", "اابتث", {1, 2, 1, 0, 0}},
      {"exact match consumes before included", "ااااا", "ابتثج", {2, 0, 0, 0, 0}},
      {"two copies included for two in the answer", "باابب", "ابتاج", {1, 1, 1, 0, 0}},
      {"both copies exact, extra copies wrong", "ابااا", "ابتاج", {2, 2, 0, 2, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScoreGuess(W(c.guess), W(c.answer)), c.want) << c.label;
  EXPECT_EQ(ScoreCode({0, 0, 0, 0, 0}), 0);
  // The code reads the marks as base 3 digits with the first letter lowest: 2 * (1 + 3 + 9 + 27 +
  // 81) = 242, which is the highest code.
  EXPECT_EQ(ScoreCode({2, 2, 2, 2, 2}), 242);
  EXPECT_EQ(ScoreCode({1, 0, 0, 0, 0}), 1);
}

TEST(Words, LexiconKeepsOnlyAnswersThatAreWords) {
  const auto lex = Lexicon::FromTexts({"ستاره", "باران", "پرنده", "hello"}, {"ستاره", "آسمان"});
  // The Latin word is dropped without an error, leaving three. The second answer below parses well
  // but is dropped as it is not in the dictionary.
  EXPECT_EQ(lex.Dictionary().size(), 3u);
  ASSERT_EQ(lex.Answers().size(), 1u);
  EXPECT_EQ(WordText(lex.Answers()[0]), "ستاره");
  EXPECT_TRUE(lex.Contains(W("باران")));
  EXPECT_FALSE(lex.Contains(W("آسمان")));
  EXPECT_THROW(Lexicon::Load("/nonexistent/words.txt", "/nonexistent/answers.txt"), std::runtime_error);
}

// The curated answer list: every line a five-letter word of the dictionary, no repeats.
TEST(Words, CuratedAnswersAreDictionaryWords) {
  const auto root = SourceDir();
  std::ifstream in(root + "/server/data/answers.txt");
  ASSERT_TRUE(in) << "answers list missing";
  const auto lex = Lexicon::Load(root + "/assets/words/dictionary.txt", root + "/server/data/answers.txt");
  std::set<std::string> seen;
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    const auto w = ParseWord(line);
    // Has to stop the test, since the next line dereferences the word.
    ASSERT_TRUE(w.has_value()) << "line " << lines << ": " << line;
    EXPECT_TRUE(lex.Contains(*w)) << line << " is not in the dictionary";
    EXPECT_TRUE(seen.insert(line).second) << line << " twice";
  }
  // Equal counts mean that loading dropped none of the lines.
  EXPECT_EQ(lex.Answers().size(), static_cast<std::size_t>(lines));
  EXPECT_GE(lines, 200) << "a few hundred everyday words";
}

// Bots over the real dictionary: league 1 and 2 guesses always fit every score seen;
// the strongest league finds nearly every answer within ten rows.
TEST(Bots, GuessConsistentlyAndStrongerLeaguesSolve) {
  const auto root = SourceDir();
  const auto lex = Lexicon::Load(root + "/assets/words/dictionary.txt", root + "/server/data/answers.txt");
  const int kGames = 24;
  int solved[3] = {}, rowsUsed[3] = {};
  for (int league = 0; league < 3; ++league) {
    for (int g = 0; g < kGames; ++g) {
      // Steps through the list by 7, so the games use entries 0, 7, 14 up to 161, all different in
      // a list of 200 or more. Each league gets the same answers and the same seeds, which makes
      // their results comparable.
      const Word answer = lex.Answers()[static_cast<std::size_t>(g * 7) % lex.Answers().size()];
      BotPlayer bot(lex, league, 1000u + static_cast<unsigned>(g));
      std::vector<std::pair<Word, Score>> seen;
      for (int row = 1; row <= 10; ++row) {
        const Word guess = bot.NextGuess();
        EXPECT_TRUE(lex.Contains(guess));
        // League 0 is left out, as its guesses may go against the scores it has seen.
        if (league > 0) {
          // If the new guess were the answer, every earlier guess would have to get the score it
          // really got. Scoring the old guess against the new one tests just that.
          for (const auto& [w, s] : seen)
            ASSERT_EQ(ScoreGuess(w, guess), s) << "league " << league << " guessed inconsistently";
        }
        const Score s = ScoreGuess(guess, answer);
        seen.emplace_back(guess, s);
        bot.Learn(guess, s);
        if (AllCorrect(s)) {
          ++solved[league];
          // Rows count only for solved games; a game that runs out after ten rows adds to neither
          // total.
          rowsUsed[league] += row;
          break;
        }
      }
    }
  }
  // Allows one unsolved game in 24.
  EXPECT_GE(solved[2], kGames - 1);
  EXPECT_GE(solved[2], solved[0]);
  // Compares the averages rowsUsed / solved with both sides multiplied out, so a league that
  // solved nothing causes no division by zero. The last product adds one whole row of tolerance:
  // league 2 passes while its average is at most one row above that of league 0.
  EXPECT_LE(rowsUsed[2] * solved[0], rowsUsed[0] * solved[2] + solved[0] * solved[2])
      << "league 2 needs no more rows on average than league 0";
}

}  // namespace
}  // namespace wrs
