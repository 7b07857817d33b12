#pragma once
#include <string>
#include <vector>

#include "net/userleaderboardsList.h"
#include "platform/Component.h"

namespace wr::net {

// The weekly and all-time leaderboards with the player's own standing, as last answered.
// Lives on "Gamemanager".
class leaderboards : public platform::Component {
public:
  std::vector<userleaderboardsList> BestuserweeklyList;
  std::vector<userleaderboardsList> BestAllUserList;
  userleaderboardsList PlayerWeeklyScore;
  userleaderboardsList PlayerAllScore;

  // `avatar` is the avatar id as decimal text; a text that is not one throws
  // std::invalid_argument and changes nothing.
  void AddUserLeaderboardItems(const std::string& userid, const std::string& avatar, const std::string& username,
                               int Level, const std::string& score);
  void SetPlayerWeeklyscore(const std::string& userid, const std::string& avatar, const std::string& username,
                            int Level, const std::string& score, int Rank);
  void AddAllUserItems(const std::string& userid, const std::string& avatar, const std::string& username, int Level,
                       const std::string& score);
  void SetPlayerAllscore(const std::string& userid, const std::string& avatar, const std::string& username, int Level,
                         const std::string& score, int Rank);
};

}  // namespace wr::net
