// Display names: length in code points, refused characters, and the visible letter a
// name needs.
#include "core/PlayerName.h"

#include <gtest/gtest.h>

#include <string>

namespace wrs {
namespace {

// Runs two tables of UTF-8 names through IsValidPlayerName, one that must pass and one that must
// fail, with a label to tell which row broke. Repeat builds the names that sit on either side of
// the length limit.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The longest row is 48 bytes but 24 code points, so a byte limit would refuse it. A combining
// accent or a joiner is fine once a visible character is present.
TEST(PlayerName, AcceptsVisibleNamesUpToTwentyFourCodePoints) {
  const struct {
    const char* label;
    std::string name;
  } cases[] = {
      {"latin", "Sam"},
      {"one letter", "x"},
      {"Persian digits only", "۱۲۳"},
      {"zero-width non-joiner inside a Persian word", "می\u200cخواهم"},
      {"letter with a combining accent", "e\u0301"},
      {"spaces and punctuation around a letter", " -a- "},
      {"24 Persian letters", Repeat("ب", 24)},
  };
  for (const auto& c : cases) EXPECT_TRUE(IsValidPlayerName(c.name)) << c.label;
}

// Direction marks, controls and line separators are refused even beside a visible letter, whereas
// joiners and blanks fail here because nothing visible accompanies them. In the cut sequence, 0xD8
// announces a second byte that never comes.
TEST(PlayerName, RefusesWhatCouldHideOrReorderText) {
  const struct {
    const char* label;
    std::string name;
  } cases[] = {
      {"empty", ""},
      {"25 letters", Repeat("ب", 25)},
      {"blank", "   "},
      {"punctuation only", "-_-"},
      {"zero-width space alone", "\u200b"},
      {"joiners alone", "\u200c\u200d"},
      {"no-break space alone", "\u00a0"},
      {"Hangul filler alone", "\u3164"},
      {"byte order mark alone", "\ufeff"},
      {"combining mark alone", "\u0301\u0301"},
      {"left-to-right mark", "a\u200e"},
      {"right-to-left mark", "a\u200f"},
      {"Arabic letter mark", "a\u061c"},
      {"right-to-left override", "a\u202e"},
      {"left-to-right isolate", "\u2066a"},
      {"pop directional isolate", "a\u2069"},
      {"bell", "a\x07"},
      {"newline", "a\nb"},
      {"C1 control", "a\xc2\x85"},
      {"line separator", "a\u2028"},
      {"broken UTF-8", "a\xff"},
      {"overlong slash", "\xc0\xaf"},
      {"surrogate", "a\xed\xa0\x80"},
      {"cut sequence", "a\xd8"},
  };
  for (const auto& c : cases) EXPECT_FALSE(IsValidPlayerName(c.name)) << c.label;
}

}  // namespace
}  // namespace wrs
