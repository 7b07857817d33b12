/*
 * Builds leaderboard rows from loose fields and keeps them as the weekly and all-time lists and
 * the player's two standings. The four public methods all go through Row, which parses the avatar
 * text before a list or standing is touched, so a throw leaves the stored data as it was.
 */
#include "net/leaderboards.h"

#include <stdexcept>

#include "platform/JsonText.h"

namespace wr::net {
namespace {

userleaderboardsList Row(const std::string& userid, const std::string& avatar, const std::string& username, int Level,
                         const std::string& score, int Rank) {
  auto id = platform::ReadInt32(platform::Json(avatar));
  if (!id) throw std::invalid_argument("avatar id is not a decimal integer");
  // The order is that of the struct, where Rank comes before Level. Both are int32 fields, so
  // swapping them would still compile.
  return {userid, *id, username, score, Rank, Level};
}

}  // namespace

void leaderboards::AddUserLeaderboardItems(const std::string& userid, const std::string& avatar,
                                           const std::string& username, int Level, const std::string& score) {
  // List rows keep Rank 0 and stand in call order; a repeated userid is appended again.
  BestuserweeklyList.push_back(Row(userid, avatar, username, Level, score, 0));
}

void leaderboards::SetPlayerWeeklyscore(const std::string& userid, const std::string& avatar,
                                        const std::string& username, int Level, const std::string& score, int Rank) {
  PlayerWeeklyScore = Row(userid, avatar, username, Level, score, Rank);
}

void leaderboards::AddAllUserItems(const std::string& userid, const std::string& avatar, const std::string& username,
                                   int Level, const std::string& score) {
  BestAllUserList.push_back(Row(userid, avatar, username, Level, score, 0));
}

void leaderboards::SetPlayerAllscore(const std::string& userid, const std::string& avatar, const std::string& username,
                                     int Level, const std::string& score, int Rank) {
  PlayerAllScore = Row(userid, avatar, username, Level, score, Rank);
}

}  // namespace wr::net
