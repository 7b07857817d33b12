// The committed answer words: five keys of the on-screen keyboard each, every one a word
// of the Persian dictionary that setup expands, and enough of them.

#include "tutorial/TutorialWords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "scenes/BoardBuilder.h"
#include "tutorial/LocalScore.h"

namespace wr::tutorial {
namespace {

// Flattens the rows into a set, so a letter can be looked up without knowing its row.
std::set<std::string> KeyboardLetters() {
  std::set<std::string> keys;
  for (const auto& row : scenes::kKeyboardRows)
    for (const char* key : row)
      if (key) keys.insert(key);
  return keys;
}

TEST(TutorialWords, EveryWordIsFiveKeysOfTheKeyboardAndADictionaryWord) {
  // The dictionary is found through the environment, so the test fails at once if WR_SOURCE_DIR is
  // unset.
  const char* source = std::getenv("WR_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::filesystem::path path = std::filesystem::path(source) / "assets/words/dictionary.txt";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path << " is missing: run scripts/setup";
  std::set<std::string> dictionary;
  // Lines are kept byte for byte, so a word must match its dictionary line exactly.
  for (std::string line; std::getline(in, line);) dictionary.insert(line);

  const std::set<std::string> keys = KeyboardLetters();
  const std::vector<std::string> words = TutorialWords();
  EXPECT_GE(words.size(), 100u);
  std::set<std::string> seen;
  for (const std::string& word : words) {
    SCOPED_TRACE(word);
    const Letters letters = SplitLetters(word);
    // Letters are counted, not bytes, as Persian letters take several bytes in UTF-8. A wrong
    // count ends the whole test, leaving later words unchecked.
    ASSERT_EQ(letters.size(), 5u);
    for (const std::string& letter : letters) EXPECT_TRUE(keys.count(letter)) << "not a key: " << letter;
    EXPECT_TRUE(dictionary.count(word)) << "not in the dictionary";
    // insert reports false in second when the word is already present.
    EXPECT_TRUE(seen.insert(word).second) << "listed twice";
  }
}

TEST(TutorialWords, AListTakesOneWordALine) {
  // Covers a CRLF ending, an empty line, surrounding spaces, a tab-only line and a last line
  // without a newline: three words remain, in order.
  EXPECT_EQ(ParseWordList("باران\r\n\n  ستاره \n\t\nمدرسه"), (std::vector<std::string>{"باران", "ستاره", "مدرسه"}));
  EXPECT_TRUE(ParseWordList("").empty());
  EXPECT_TRUE(ParseWordList("\n \n").empty());
}

}  // namespace
}  // namespace wr::tutorial
