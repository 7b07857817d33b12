#pragma once
// Five-letter Persian words: parsing with Arabic letter forms folded, scoring a guess
// against an answer, and the dictionary with its list of answers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace wrs {

inline constexpr int kWordLength = 5;
inline constexpr int kAlphabetSize = 33;  // the 32 Persian letters and alef madda

// A word as letter indices into the alphabet (see LetterText).
using Word = std::array<std::uint8_t, kWordLength>;
// LetterStatus codes per position: 0 wrong, 1 included elsewhere, 2 correct.
using Score = std::array<int, kWordLength>;

// The letter of an alphabet index as UTF-8.
std::string LetterText(std::uint8_t letter);
// The alphabet index of one code point after folding Arabic ي ى ك to ی ی ک; nullopt
// for anything that is not a Persian letter.
std::optional<std::uint8_t> LetterIndex(char32_t codePoint);

// Exactly five Persian letters of valid UTF-8 (nothing around them), else nullopt.
std::optional<Word> ParseWord(std::string_view utf8);
std::string WordText(const Word& word);

// Standard scoring: exact matches first; then a letter is marked included no more often
// than it occurs in the answer outside the exact matches, left to right.
Score ScoreGuess(const Word& guess, const Word& answer);
// The score as one number 0..242 (base 3, position 0 lowest).
int ScoreCode(const Score& score);
inline bool AllCorrect(const Score& s) {
  for (int c : s)
    if (c != 2) return false;
  return true;
}

class Lexicon {
public:
  // Words given directly (tests). Answers that are not in the dictionary are dropped.
  Lexicon(std::vector<Word> dictionary, std::vector<Word> answers);
  // One word a line, UTF-8. Lines that are not five Persian letters are skipped. Throws
  // std::runtime_error when a file cannot be read or no answer is left.
  static Lexicon Load(const std::string& dictionaryPath, const std::string& answersPath);
  // Same from word texts (tests).
  static Lexicon FromTexts(const std::vector<std::string>& dictionary, const std::vector<std::string>& answers);

  bool Contains(const Word& word) const;
  const std::vector<Word>& Dictionary() const { return dictionary_; }
  const std::vector<Word>& Answers() const { return answers_; }

  static std::uint32_t Key(const Word& word);

private:
  std::vector<Word> dictionary_;
  std::vector<Word> answers_;
  std::unordered_set<std::uint32_t> keys_;
};

}  // namespace wrs
