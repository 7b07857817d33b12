#include "board/LeaveMatchText.h"

#include "menu/TriesRefill.h"

namespace wr::board {

std::string LeaveMatchText(const LeaveCost& cost) {
  if (!cost.singleplayer) {
    std::string fee = "سکه‌ای که برای ورود دادی";
    if (cost.entryFee && *cost.entryFee > 0) fee = "سکهٔ ورود (" + std::to_string(*cost.entryFee) + ")";
    if (cost.entryFee && *cost.entryFee == 0)
      return "بازی بدون تو ادامه پیدا می‌کند. خارج می‌شوی؟";
    return "بازی بدون تو ادامه پیدا می‌کند و " + fee +
           " برنمی‌گردد. خارج می‌شوی؟";
  }
  std::string left;
  if (cost.triesLeft > 0) {
    left = std::to_string(cost.triesLeft) + " فرصت دیگر داری.";
  } else {
    const std::string when = menu::RefillPhrase(cost.untilRefill);
    left = when.empty() ? "فرصت دیگری نداری." : "فرصت دیگری نداری؛ " + when + " دوباره پر می‌شود.";
  }
  return "این بازی یک فرصت تک‌نفره گرفته و با خروج آن فرصت از دست "
         "می‌رود. " +
         left + " خارج می‌شوی؟";
}

}  // namespace wr::board
