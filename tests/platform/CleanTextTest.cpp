/*
 * Checks in one table that CleanTextLength counts the letters of showable text and gives no value
 * for direction overrides, control characters, line separators and malformed UTF-8.
 */
#include "platform/CleanText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wr::platform {
namespace {

TEST(CleanText, CountsLettersOfTextThatCanBeShownAsItIs) {
  struct Case {
    const char* label;
    std::string text;
    // Counted in code points, not bytes: the four-byte letter is 1, and the non-joiner in the
    // Persian word counts too, 2 + 1 + 3 = 6. Empty text is valid and gives 0, not nullopt.
    std::optional<std::size_t> letters;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"Latin", "Sara", 4},
      {"Persian with a zero-width non-joiner", "می\u200Cروم", 6},
      {"four-byte letter", "\U0001F600", 1},
      {"right-to-left override", "a\u202Eb", std::nullopt},
      {"left-to-right embedding", "\u202Aab", std::nullopt},
      {"pop directional isolate", "ab\u2069", std::nullopt},
      {"line separator", "a\u2028b", std::nullopt},
      {"tab", "a\tb", std::nullopt},
      {"C1 control", "a\u0085b", std::nullopt},
      {"delete", "a\x7F", std::nullopt},
      {"cut short", "\xD8", std::nullopt},
      {"overlong slash", "\xC0\xAF", std::nullopt},
      {"surrogate", "\xED\xA0\x80", std::nullopt},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanTextLength(c.text), c.letters) << c.label;
}

}  // namespace
}  // namespace wr::platform
