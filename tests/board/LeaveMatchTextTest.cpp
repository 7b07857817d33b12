// The question before leaving a match says what leaving costs.

#include "board/LeaveMatchText.h"

#include <gtest/gtest.h>

namespace wr::board {
namespace {

TEST(LeaveMatchText, SaysWhatLeavingCosts) {
  struct Case {
    const char* label;
    LeaveCost cost;
    const char* text;
  };
  const Case cases[] = {
      {"alone, tries left",
       {true, 3, 10.0 * 3600, std::nullopt},
       "این بازی یک فرصت تک‌نفره گرفته و با خروج آن فرصت از دست می‌رود. 3 فرصت دیگر داری. خارج "
       "می‌شوی؟"},
      {"alone, the last try: when they come back",
       {true, 0, 23.5 * 3600, std::nullopt},
       "این بازی یک فرصت تک‌نفره گرفته و با خروج آن فرصت از دست می‌رود. فرصت دیگری نداری؛ 23 ساعت و "
       "30 "
       "دقیقه دیگر دوباره پر می‌شود. خارج می‌شوی؟"},
      {"alone, the last try, no start stored",
       {true, 0, std::nullopt, std::nullopt},
       "این بازی یک فرصت تک‌نفره گرفته و با خروج آن فرصت از دست می‌رود. فرصت دیگری نداری. خارج "
       "می‌شوی؟"},
      {"online, with the league's fee",
       {false, 5, std::nullopt, 50},
       "بازی بدون تو ادامه پیدا می‌کند و سکهٔ ورود (50) برنمی‌گردد. خارج "
       "می‌شوی؟"},
      {"online, a league that costs nothing",
       {false, 5, std::nullopt, 0},
       "بازی بدون تو ادامه پیدا می‌کند. خارج می‌شوی؟"},
      {"online, the fee unknown",
       {false, 5, std::nullopt, std::nullopt},
       "بازی بدون تو ادامه پیدا می‌کند و سکه‌ای که برای ورود دادی برنمی‌گردد. خارج "
       "می‌شوی؟"},
  };
  for (const Case& c : cases) EXPECT_EQ(LeaveMatchText(c.cost), c.text) << c.label;
}

}  // namespace
}  // namespace wr::board
