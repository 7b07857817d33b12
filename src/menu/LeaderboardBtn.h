#pragma once
// One leaderboard row (also the player's own row under each list): rank, name, level,
// score in "0.##", the avatar with its rank frame, and for the top three a medal and, on
// the weekly board, the prize in gold. A tap opens that player's profile.
//
// The scene sets the texts Name Rank ScoreNumber Level, Avatar (an object with a
// menu::AvatarPicture), and optionally the medals ImageBack1st..3rd with their prize
// texts ChampionRewardText1..3 and coin icons CoinIcon1..3.

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::menu {

class LeaderboardBtn final : public platform::Component {
public:
  platform::GameObject* Name = nullptr;
  platform::GameObject* Rank = nullptr;
  platform::GameObject* ScoreNumber = nullptr;
  platform::GameObject* Level = nullptr;
  std::string Userid;
  platform::GameObject* Avatar = nullptr;
  platform::GameObject* ImageBack1st = nullptr;
  platform::GameObject* ImageBack2nd = nullptr;
  platform::GameObject* ImageBack3rd = nullptr;
  platform::GameObject* ChampionRewardText1 = nullptr;
  platform::GameObject* ChampionRewardText2 = nullptr;
  platform::GameObject* ChampionRewardText3 = nullptr;
  platform::GameObject* CoinIcon1 = nullptr;
  platform::GameObject* CoinIcon2 = nullptr;
  platform::GameObject* CoinIcon3 = nullptr;

  void BestScoreSetinfo(int rank, const std::string& name, int level, float score, const std::string& userid,
                        int avatar, bool weekly);
  void getuserprofile();
  void Clear();
};

// A score as the server sends it ("15.50"), as a number; 0 when it is none.
float ParseScore(const std::string& text);

}  // namespace wr::menu
