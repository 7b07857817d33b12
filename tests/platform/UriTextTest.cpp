/*
 * Checks percent encoding and decoding of URI text with tables of inputs, and that decoding undoes
 * encoding. The caller names the punctuation the encoder leaves alone, while the decoder leaves a
 * malformed escape as it stands.
 */
#include <gtest/gtest.h>

#include "platform/UriText.h"

using namespace wr::platform;

TEST(UriText, PercentEncode) {
  struct Case {
    const char* label;
    std::string text;
    std::string keep;
    std::string encoded;
  };
  // The keep list decides: a dot stays under "-._~" but becomes %2E under "-_~". The NUL case
  // gives its length, since a plain literal would end at the zero byte.
  const Case cases[] = {
      {"URL-safe token unchanged", "eyJhbGciOi.J9_-~xyz09", "-._~", "eyJhbGciOi.J9_-~xyz09"},
      {"base64 padding and plus", "a+b/c=", "-._~", "a%2Bb%2Fc%3D"},
      {"query breakers", "a&b#c?d %", "-._~", "a%26b%23c%3Fd%20%25"},
      {"non-ASCII bytes", "\xD8\xB3", "-._~", "%D8%B3"},
      {"path segment encodes dots", "..", "-_~", "%2E%2E"},
      {"NUL byte", std::string("a\0b", 3), "-._~", "a%00b"},
      {"empty", "", "-._~", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentEncode(c.text, c.keep), c.encoded) << c.label;
}

TEST(UriText, PercentDecode) {
  struct Case {
    const char* label;
    const char* text;
    std::string decoded;
  };
  const Case cases[] = {
      {"slash", "4%2F0Ab", "4/0Ab"},     {"lowercase hex", "%2f%3d", "/="},      {"plus stays", "a+b", "a+b"},
      {"lone percent", "100%", "100%"},  {"percent with one digit", "%2", "%2"}, {"not hex", "%zz", "%zz"},
      {"persian", "%D8%A2", "\xd8\xa2"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentDecode(c.text), c.decoded) << c.label;
  EXPECT_EQ(PercentDecode(PercentEncode("a b/c?d")), "a b/c?d");
}
