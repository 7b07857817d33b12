#include "menu/GameRules.h"

#include <cstdint>
#include <vector>

#include "net/userInfo.h"

namespace wr::menu {

std::string ClockText(int seconds) {
  if (seconds <= 0) return "-";
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

std::string SettingAt(const std::vector<std::int32_t>& list, std::size_t index) {
  return index < list.size() ? std::to_string(list[index]) : "-";
}

std::string HintPriceText(const net::userInfo& rules, int match, int type) {
  if (match < 0 || static_cast<std::size_t>(match) >= rules.HintCost.size()) return "-";
  return SettingAt(rules.HintCost[static_cast<std::size_t>(match)], static_cast<std::size_t>(type));
}

std::string TriesRule(const net::userInfo& rules) {
  return "بازی تک‌نفره " + std::to_string(rules.SingleTryNumber) +
         " فرصت دارد و هر بازی یکی از آن‌ها را می‌گیرد، از همان لحظه که شروع "
         "می‌شود. "
         "یک روز بعد از آخرین بازی، فرصت‌ها دوباره پر می‌شوند؛ "
         "وقتی تمام شده‌اند، با دیدن یک ویدیو همان موقع پر می‌شوند.";
}

std::string ExperienceRule(const net::userInfo& rules) {
  auto need = [&rules](int level) { return static_cast<std::int64_t>(rules.formulaX) * level + rules.formulaY; };
  if (need(1) <= 0) return "هر برد تجربه می‌آورد و با تجربه سطح بالا می‌رود.";
  std::string text = "هر برد تجربه می‌آورد. برای گذشتن از سطح 1، " +
                     std::to_string(need(1)) + " تجربه لازم است؛ از سطح 2، " + std::to_string(need(2)) +
                     " و از سطح 3، " + std::to_string(need(3));
  if (rules.formulaX > 0) text += "؛ هر سطح " + std::to_string(rules.formulaX) + " بیشتر از سطح پیش از خود";
  return text + ".";
}

std::string WeeklyRule(const net::userInfo& rules) {
  const auto& prizes = rules.weeklyChampions;
  if (prizes.size() < 3) return "سه نفر اول جدول هفتگی سکهٔ جایزه می‌گیرند.";
  return "سه نفر اول جدول هفتگی هر هفته سکه می‌گیرند: اول " +
         std::to_string(prizes[0]) + "، دوم " + std::to_string(prizes[1]) + " و سوم " + std::to_string(prizes[2]) +
         " سکه.";
}

std::string GoldRule(const net::userInfo& rules) {
  const auto& gold = rules.LeaguesWinnerGold;
  std::string text = "سکه را با بردن مسابقه‌ها به دست می‌آوری";
  if (gold.size() >= 4)
    text += ": برد در لیگ برنز " + std::to_string(gold[0]) + "، نقره " + std::to_string(gold[1]) + "، طلا " +
            std::to_string(gold[2]) + " و بازی تک‌نفره " + std::to_string(gold[3]) + " سکه";
  text += ".\n" + WeeklyRule(rules) +
          "\nبا سکه وارد لیگ‌ها شو، راهنما بگیر یا آواتار بخر.";
  return text;
}

}  // namespace wr::menu
