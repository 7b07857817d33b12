#pragma once
// When the single-player tries come back, in words: a day after the last single-player
// match began, at the next opening of the main menu (its refill rule).

#include <optional>
#include <string>

#include "platform/Clock.h"

namespace wr::platform {
class PreferenceStore;
}

namespace wr::menu {

// Seconds from `now` until a day has passed since the stored start of the last
// single-player match; negative once it has. nullopt when no start is stored (or it
// does not parse).
std::optional<double> SecondsUntilRefill(const platform::PreferenceStore& prefs, platform::WallTime now);

// "5 ساعت و 10 دقیقه دیگر", "40 دقیقه دیگر", or, once the day is over, "با ورود بعدی به
// منو"; empty when nothing is known. Digits are written in Latin: the screen shows them
// in Persian.
std::string RefillPhrase(std::optional<double> seconds);

// The line the main menu shows once the tries are spent.
std::string TriesSpentLine(std::optional<double> seconds);

}  // namespace wr::menu
