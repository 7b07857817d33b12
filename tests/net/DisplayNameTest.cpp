/*
 * Pins down which display names the client accepts, as one table of names run through
 * DisplayNameAllowed.
 */
#include "net/DisplayName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using wr::net::DisplayNameAllowed;

// Three rules decide, and breaking one is enough to be refused. The bytes must be valid UTF-8,
// even after good letters. No bidirectional control may appear at any place. At least one letter
// or digit must be there, since blanks, marks, punctuation and emoji do not count. Zero-width
// joiners show the difference: ZWNJ between Persian letters is fine, but a name made of joiners
// alone is not.
TEST(DisplayName, NamesWithAVisibleLetterAndNoDirectionControl) {
  struct Case {
    const char* label;
    std::string name;
    bool allowed;
  };
  const Case cases[] = {
      {"Persian", "سارا", true},
      {"Persian with ZWNJ inside", "می\u200Cخواهم", true},
      {"Latin with a blank", "Sara K", true},
      {"digits only", "1404", true},
      {"Persian digits", "۱۴۰۴", true},
      {"letter with a combining mark", "e\u0301", true},
      {"letters around NBSP", "a\u00A0b", true},
      {"letter and emoji", "\U0001F600a", true},
      // Every bidirectional control, each inside an otherwise fine name.
      {"ALM U+061C", "سا\u061Cرا", false},
      {"LRM U+200E", "Sara\u200E", false},
      {"RLM U+200F", "\u200FSara", false},
      {"LRE U+202A", "a\u202Ab", false},
      {"RLE U+202B", "a\u202Bb", false},
      {"PDF U+202C", "a\u202Cb", false},
      {"LRO U+202D", "a\u202Db", false},
      {"RLO U+202E", "a\u202Eb", false},
      {"LRI U+2066", "a\u2066b", false},
      {"RLI U+2067", "a\u2067b", false},
      {"FSI U+2068", "a\u2068b", false},
      {"PDI U+2069", "a\u2069b", false},
      // Nothing that shows.
      {"empty", "", false},
      {"blanks", "   ", false},
      {"ZWSP", "\u200B\u200B", false},
      {"ZWNJ and ZWJ", "\u200C\u200D", false},
      {"NBSP", "\u00A0", false},
      {"Hangul filler U+3164", "\u3164\u3164", false},
      {"BOM", "\uFEFF", false},
      {"combining marks alone", "\u0301\u064B", false},
      {"punctuation only", "...!", false},
      {"emoji only", "\U0001F600", false},
      {"invisible mix", " \u200B\u3164\uFEFF\u0301 ", false},
      // Bytes that are no UTF-8.
      {"lone continuation byte", "ab\x80", false},
      {"overlong slash", "a\xC0\xAF", false},
      {"surrogate", "a\xED\xA0\x80", false},
      {"cut sequence", "a\xD8", false},
  };
  // A mismatch does not stop the loop, so one run reports each wrong row by its label.
  for (const Case& c : cases) EXPECT_EQ(DisplayNameAllowed(c.name), c.allowed) << c.label;
}

}  // namespace
