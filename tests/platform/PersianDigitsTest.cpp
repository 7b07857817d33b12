/*
 * Checks ToPersianDigits, which rewrites the digits of a displayed text and leaves alone words
 * that hold a Latin letter. The decision is made word by word, so one line can contain both kinds.
 */
#include "platform/PersianDigits.h"

#include <gtest/gtest.h>

namespace wr::platform {
namespace {

TEST(PersianDigits, NumbersAPlayerReads) {
  struct Case {
    const char* name;
    const char* in;
    const char* want;
  };
  // A point becomes the Persian decimal separator only between two digits: 66.67 changes it, while
  // "3." and ".5" keep theirs. The percent sign is translated too; signs, colons and blanks stay.
  const Case cases[] = {
      {"gold", "1250", "۱۲۵۰"},
      {"every digit", "0123456789", "۰۱۲۳۴۵۶۷۸۹"},
      {"in Persian text", "سطح 12", "سطح ۱۲"},
      {"a guest's name from the server", "مهمان 1234", "مهمان ۱۲۳۴"},
      {"a \"0.##\" score", "66.67", "۶۶٫۶۷"},
      {"a whole score", "-3", "-۳"},
      {"a negative score", "-0.5", "-۰٫۵"},
      {"a plus sign", "+20", "+۲۰"},
      {"a rate", "12.5%", "۱۲٫۵٪"},
      {"a clock", "01:05", "۰۱:۰۵"},
      {"a point that ends a sentence", "سطح 3.", "سطح ۳."},
      {"a point before a number stays", ".5", ".۵"},
      {"Arabic-Indic digits become Persian", "\u0661\u0662", "۱۲"},
      {"Persian digits stay", "۱۲", "۱۲"},
      {"lines and blanks kept", "1\n 2\t3", "۱\n ۲\t۳"},
      {"no digits", "بازی تک نفره", "بازی تک نفره"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToPersianDigits(c.in), c.want) << c.name;
}

// A word with a Latin letter is a code or a name: its digits stay as typed.
TEST(PersianDigits, CodesKeepTheirLatinDigits) {
  struct Case {
    const char* name;
    const char* in;
    const char* want;
  };
  // In the friend code line, A7K2 keeps its digits while the 5 two words later changes.
  const Case cases[] = {
      {"a friend code", "1Y2P0IJ32E8E8", "1Y2P0IJ32E8E8"},
      {"a negative friend code", "-1Y2P0IJ32E8E8", "-1Y2P0IJ32E8E8"},
      {"a friend code in a line", "کد دوست: A7K2 سطح 5", "کد دوست: A7K2 سطح ۵"},
      {"a version", "v1.2", "v1.2"},
      {"Latin words beside a number", "Level 12", "Level ۱۲"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToPersianDigits(c.in), c.want) << c.name;
}

TEST(PersianDigits, BrokenUtf8PassesThroughUnharmed) {
  const std::string cut = std::string("12") + static_cast<char>(0xD9);  // a lead byte with nothing after it
  EXPECT_EQ(ToPersianDigits(cut), std::string("۱۲") + static_cast<char>(0xD9));
  // 0xDB announces a two-byte character, but the 5 after it is no continuation byte. It must be
  // converted as a digit of its own and not swallowed with the broken lead byte.
  const std::string stray = std::string(1, static_cast<char>(0xDB)) + "5";
  EXPECT_EQ(ToPersianDigits(stray), std::string(1, static_cast<char>(0xDB)) + "۵");
}

}  // namespace
}  // namespace wr::platform
