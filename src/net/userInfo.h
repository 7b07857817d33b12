#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace wr::net {

// The player's profile and the game settings handed out by the server. Lives on
// "Gamemanager"; screens reach it through `instace`.
class userInfo : public platform::Component {
public:
  // The one live profile; empty while none lives.
  static userInfo* instace;

  std::string Id;
  std::string Displayname;
  std::string Token;
  std::int32_t Gold = 0;
  std::int32_t level = 0;
  std::string FriendCode;
  std::int32_t win = 0;
  std::int32_t loss = 0;
  std::int32_t Avatar = 0;
  std::string Email;
  std::int64_t xp = 0;
  std::int32_t formulaX = 0;
  std::int32_t formulaY = 0;
  // The clip played (on the audio player "gold") when gold is taken away.
  std::string GoldLessSound = "goldless";
  std::string sceneName;

  std::vector<std::int32_t> LeaguesGrail;
  std::vector<std::int32_t> LeaguesWinnerGold;
  std::vector<std::int32_t> LeaguesEnteryGold;
  std::vector<std::int32_t> LeaguesTime;
  std::vector<std::vector<std::int32_t>> HintCost;
  std::vector<std::int32_t> weeklyChampions;
  std::int32_t adtimer = 0;
  std::int32_t SingleTryNumber = 0;

  // Starts a gold count of `number` (negative takes gold away) on this object.
  void addGold(int number);
  // The gold count: one step per frame, at most 199 steps, the header refreshed after each.
  platform::Sequence CountGold(int num);
  void addLevel(int number) { level += number; }
  // Plays the gold-taken sound; its sound object lives 2 seconds.
  void playGoldSound();

protected:
  void OnCreate() override;
  void OnFirstShow() override;
  void OnDestroy() override;

private:
  void RefreshGold(const std::string& scene);
};

}  // namespace wr::net
