#pragma once
#include <cstdint>
#include <string>

namespace wr::net {

// One leaderboard row, or the player's own standing.
struct userleaderboardsList {
  std::string Userid;
  std::int32_t avatar = 0;
  std::string username;
  std::string score;
  std::int32_t Rank = 0;
  std::int32_t Level = 0;
};

}  // namespace wr::net
