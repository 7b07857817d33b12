#pragma once
// One result panel of the match scene (win, loss, draw, no tries left, word found, word
// found after a loss): fills it from the profile and the match state, and on the win
// panel animates the experience bar from before the match to after it, through every
// level-up.
//
// The scene sets whichever texts, avatars (objects with an avatars::Avatar), slider and
// level-up effect the panel has; a missing one is skipped.

#include <string>

#include "names/Names.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::match {
class SocketHandler;
}
namespace wr::net {
class userInfo;
}

namespace wr::board {

class Result final : public platform::Component {
public:
  static constexpr double kLevelUpPopSeconds = 0.5;

  platform::GameObject* OwnPlayerName = nullptr;
  platform::GameObject* OwnPlayerAvatar = nullptr;
  platform::GameObject* RivalPlayerName = nullptr;
  platform::GameObject* RivalPlayerAvatar = nullptr;
  platform::GameObject* OwnTryNumber = nullptr;
  platform::GameObject* RivalTryNumber = nullptr;
  platform::GameObject* OwnLevel = nullptr;
  platform::GameObject* RivalLevel = nullptr;
  platform::GameObject* AnswerWord = nullptr;
  platform::GameObject* RtlText_CoinNumber = nullptr;
  platform::GameObject* RtlText_LevelNumberNow = nullptr;
  platform::GameObject* RtlText_LevelNumberNext = nullptr;
  platform::GameObject* slider = nullptr;
  platform::GameObject* RtlText_XpAmount = nullptr;  // under the bar: the experience it shows, of what the level needs
  platform::GameObject* Text_CurrentLevelEffect = nullptr;  // shows the new level on a level-up
  std::string LevelEffectClip = "levelup";
  std::string OpenClip;  // played as the panel opens; empty for none
  match::SocketHandler* socket = nullptr;
  net::userInfo* userInfo = nullptr;
  std::string sceneName;
  float Dur = 1;  // seconds of one bar segment
  int formulaX = 0;
  int formulaY = 0;

  void win();
  void Lose(int type);  // 0 shows the answer; 1 keeps it hidden (the player may play on)
  void Draw();
  void ResultNoMoreTries();
  void ResultFindWord();
  void WinAfterLoss();
  // The common fill, on the panel's first activation.
  void setInfo();

  // Experience needed to complete level L.
  int Requirement(int level) const { return formulaX * level + formulaY; }
  // The bar's share for `xp` at `level`.
  float Share(int xp, int level) const;
  void BarProgress(int CurrentLevel, int NextLevel, int CurrentXp, int NextXp);
  platform::Sequence fillRoutine(float Currentxp, float target, float duration, int currentLevel, int targetLevel,
                                 int NextXp, bool finish);

protected:
  void OnFirstShow() override { setInfo(); }

private:
  bool TakeLinkAndProfile();
  bool Online() const { return sceneName == names::scene::Multiplayer; }
  std::string MatchAnswer() const;
  void SetBar(float value);
  // The segment the bar is filling: its level and the experience it ends on.
  void BarSegment(int level, int endXp);
  void LevelUp(int level);

  float barValue_ = 0;  // the bar's value, kept within 0 to 1 (also without a slider)
  int barLevel_ = 0, barEndXp_ = 0;
};

}  // namespace wr::board
