/*
 * Adds the counts in a wider type, so large values cannot overflow, then formats the percentage.
 */
#include "menu/WinRate.h"

#include "platform/NumberFormat.h"

namespace wr::menu {

std::string WinRate(int win, int loss) {
  const long long played = static_cast<long long>(win) + loss;
  if (played <= 0) return "0";
  // 3 wins and 1 loss give 75.
  const float rate = static_cast<float>(win) / static_cast<float>(played) * 100.f;
  return platform::FormatNumber(rate);
}

}  // namespace wr::menu
