/*
 * Checks how text is split into runs in the order they are drawn, and the UTF-8 helpers that work
 * by letter instead of by byte. Text is decoded to code points first, and VisualRuns works on
 * those.
 */
#include <gtest/gtest.h>

#include "render/BidiText.h"

namespace wr::render {
namespace {

// Writes the runs as one string, so order, direction and script are compared at once: L[120] is a
// left-to-right run, and the a in Ra[...] marks Arabic script.
std::string Describe(const std::vector<BidiRun>& runs) {
  std::string out;
  for (auto& r : runs) out += std::string(r.rightToLeft ? "R" : "L") + (r.arabicScript ? "a" : "") + "[" + r.utf8 + "]";
  return out;
}

TEST(BidiText, RunsComeInVisualOrderEachWithItsDirection) {
  struct Case {
    const char* name;
    const char* text;
    bool rtlBase;
    const char* want;
  };
  const Case cases[] = {
      {"Persian alone", "سلام", true, "Ra[سلام]"},
      {"Persian then Latin digits: digits on the left", "امتیاز 120", true, "L[120]Ra[امتیاز ]"},
      {"Persian digits in Persian text", "سطح ۱۲", true, "La[۱۲]Ra[سطح ]"},
      {"Latin text in a right-to-left widget", "abc", true, "L[abc]"},
      {"Persian word inside English", "go سلام now", false, "L[go ]Ra[سلام]L[ now]"},
      {"left-to-right widget starting Persian takes its direction", "سلام abc", false, "L[abc]Ra[سلام ]"},
      {"digits alone", "42", false, "L[42]"},
      {"empty", "", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(VisualRuns(DecodeUtf8(c.text), c.rtlBase)), c.want);
  }
}

TEST(BidiText, Utf8RoundTripsAndReplacesBrokenBytes) {
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("a سلام 😀")), "a سلام 😀");
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string want;
  };
  // Each byte that fits no valid sequence gives its own U+FFFD, so C0 AF gives two. The literals
  // are split before b because it would be read as a further hex digit of \x80.
  const Case cases[] = {
      {"lone continuation byte",
       "a\x80"
       "b",
       U"a\uFFFD"
       "b"},
      {"cut multi-byte letter", "\xD8", U"\uFFFD"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeUtf8(c.bytes), c.want);
  }
}

TEST(BidiText, BackspaceDropsOneWholeLetter) {
  std::string s = "aسل";
  PopLastCodePoint(s);
  EXPECT_EQ(s, "aس");
  EXPECT_EQ(CodePointCount(s), 2u);
  PopLastCodePoint(s);
  // Two pops empty the string; the third must leave an empty string alone.
  PopLastCodePoint(s);
  PopLastCodePoint(s);
  EXPECT_EQ(s, "");
}

}  // namespace
}  // namespace wr::render
