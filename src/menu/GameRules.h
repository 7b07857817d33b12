#pragma once
// The rules and numbers of the game as a player reads them, made from the settings the
// server sent (the profile's lists): what each league costs, pays and allows in time,
// the hints' prices, the single-player tries, the experience each level needs and the
// weekly prizes. Digits are written in Latin; the screen shows them in Persian.

#include <cstdint>
#include <string>
#include <vector>

namespace wr::net {
class userInfo;
}

namespace wr::menu {

// A match length: "3:00" for 180 seconds; "-" when unknown.
std::string ClockText(int seconds);
// The number at `index` of a settings list, or "-" when the server sent none.
std::string SettingAt(const std::vector<std::int32_t>& list, std::size_t index);
// The price of hint `type` (0 wrong letters, 1 included, 2 correct) in MatchType `match`.
std::string HintPriceText(const net::userInfo& rules, int match, int type);
// The single-player tries: how many, and how they come back.
std::string TriesRule(const net::userInfo& rules);
// What each level needs, from the first three.
std::string ExperienceRule(const net::userInfo& rules);
// The weekly leaderboard's prizes.
std::string WeeklyRule(const net::userInfo& rules);
// How gold is earned and spent, for the shop.
std::string GoldRule(const net::userInfo& rules);

}  // namespace wr::menu
