#include "menu/TriesRefill.h"

#include <cmath>

#include "names/PrefKeys.h"
#include "platform/InvariantDate.h"
#include "platform/PreferenceStore.h"

namespace wr::menu {

namespace {
constexpr double kDay = 24 * 3600;
}

std::optional<double> SecondsUntilRefill(const platform::PreferenceStore& prefs, platform::WallTime now) {
  if (!prefs.HasKey(names::pref::LastEnterSinglePlayTime)) return std::nullopt;
  const auto last = platform::ParseInvariant(prefs.GetString(names::pref::LastEnterSinglePlayTime));
  if (!last) return std::nullopt;
  return kDay - platform::SecondsBetween(*last, now);
}

std::string RefillPhrase(std::optional<double> seconds) {
  if (!seconds) return {};
  if (*seconds <= 0) return "با ورود بعدی به منو";
  // Whole minutes, rounded up: "0 minutes" never shows while time is left.
  const long minutes = std::lround(std::ceil(*seconds / 60));
  const long hours = minutes / 60, rest = minutes % 60;
  if (hours == 0) return std::to_string(rest) + " دقیقه دیگر";
  if (rest == 0) return std::to_string(hours) + " ساعت دیگر";
  return std::to_string(hours) + " ساعت و " + std::to_string(rest) + " دقیقه دیگر";
}

std::string TriesSpentLine(std::optional<double> seconds) {
  const std::string when = RefillPhrase(seconds);
  if (when.empty()) return "فرصت‌های تک‌نفره تمام شد";
  return "فرصت‌ها تمام شد؛ " + when + " دوباره پر می‌شود";
}

}  // namespace wr::menu
