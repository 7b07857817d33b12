#include "board/Result.h"

#include <algorithm>
#include <cmath>

#include "avatars/Avatar.h"
#include "board/BoardSeams.h"
#include "board/Ui.h"
#include "match/SocketHandler.h"
#include "menu/ExperienceText.h"
#include "names/Names.h"
#include "net/userInfo.h"
#include "platform/Engine.h"

namespace wr::board {

namespace {

enum class Frame { Plain, Win, Loss };

// The frame picks which avatar call is made with the same id. An object that is null or has no
// Avatar is skipped.
void ShowAvatar(platform::GameObject* o, int id, Frame frame) {
  auto* avatar = o ? o->GetComponent<avatars::Avatar>() : nullptr;
  if (!avatar) return;
  if (frame == Frame::Win)
    avatar->setwin(id);
  else if (frame == Frame::Loss)
    avatar->setLose(id);
  else
    avatar->SetAvatar(id);
}

}  // namespace

bool Result::TakeLinkAndProfile() {
  platform::Engine& e = engine();
  // Set before the lookups because Online reads it, and it holds even when this returns false.
  sceneName = e.ActiveSceneName();
  socket = e.FindComponent<match::SocketHandler>(names::object::socket);
  userInfo = e.FindComponent<net::userInfo>(names::object::Gamemanager);
  return socket && userInfo;
}

// Uses socket without a check, so call it only after TakeLinkAndProfile has returned true.
std::string Result::MatchAnswer() const {
  return socket->WithState([](const match::MatchState& s) { return s.AnswerWord; });
}

void Result::setInfo() {
  sceneName = engine().ActiveSceneName();
  // The scene is tested first, so the tutorial returns without looking for the link or the
  // profile.
  if (sceneName == names::scene::Tutorial || !TakeLinkAndProfile()) return;
  std::size_t ownRows = 0, rivalRows = 0;
  match::OtherPlayerInfo rival;
  socket->WithState([&](const match::MatchState& s) {
    ownRows = s.OwnPlayerRows.size();
    rivalRows = s.RivalPlayerRows.size();
    rival = s.OtherPlayer;
  });
  SetText(OwnPlayerName, userInfo->Displayname);
  if (Online()) SetText(RivalPlayerName, rival.Displayname);
  // The rival's tries are filled only on a panel that also has OwnTryNumber.
  if (OwnTryNumber) {
    SetText(OwnTryNumber, std::to_string(ownRows));
    if (Online()) SetText(RivalTryNumber, std::to_string(rivalRows));
  }
  SetText(OwnLevel, std::to_string(userInfo->level));
  if (Online()) SetText(RivalLevel, std::to_string(rival.level));
}

// ---- the panels ---------------------------------------------------------------------

void Result::win() {
  sceneName = engine().ActiveSceneName();
  // The tutorial takes its word from its own screen and shows no avatars, coins or bar progress
  // here.
  if (sceneName == names::scene::Tutorial) {
    if (auto* tutorial = engine().FindComponent<TutorialScreen>(names::object::Canvas_Tutorial))
      SetText(AnswerWord, tutorial->ActiveWord());
    return;
  }
  if (!TakeLinkAndProfile()) return;
  int league = 0, currentLevel = 0, nextLevel = 0, currentXp = 0, nextXp = 0, rivalAvatar = 0;
  std::string answer;
  // All values are taken in one WithState call, so the levels and the experience belong to the
  // same moment.
  socket->WithState([&](const match::MatchState& s) {
    answer = s.AnswerWord;
    league = s.ActiveLeagueIndex;
    currentLevel = s.CurrentLevel;
    nextLevel = s.NextLevel;
    currentXp = s.CurrentXp;
    nextXp = s.NextXp;
    rivalAvatar = s.OtherPlayer.Avatar;
  });
  SetText(AnswerWord, answer);
  ShowAvatar(OwnPlayerAvatar, userInfo->Avatar, Frame::Win);
  if (Online()) ShowAvatar(RivalPlayerAvatar, rivalAvatar, Frame::Loss);
  // A league index outside the reward list leaves the coin text as it was.
  if (league >= 0 && league < static_cast<int>(userInfo->LeaguesWinnerGold.size()))
    SetText(RtlText_CoinNumber, std::to_string(userInfo->LeaguesWinnerGold[static_cast<std::size_t>(league)]));
  // Needed before BarProgress: with both numbers still 0 each Requirement is 0, and the bar would
  // jump to full instead of filling.
  formulaX = userInfo->formulaX;
  formulaY = userInfo->formulaY;
  BarProgress(currentLevel, nextLevel, currentXp, nextXp);
}

void Result::Lose(int type) {
  sceneName = engine().ActiveSceneName();
  if (sceneName == names::scene::Tutorial) {
    if (auto* tutorial = engine().FindComponent<TutorialScreen>(names::object::Canvas_Tutorial))
      SetText(AnswerWord, tutorial->ActiveWord());
    return;
  }
  if (!TakeLinkAndProfile()) return;
  // Type 1 keeps the word hidden: the player may still play on to find it.
  if (type == 0) SetText(AnswerWord, MatchAnswer());
  ShowAvatar(OwnPlayerAvatar, userInfo->Avatar, Frame::Loss);
  if (Online())
    ShowAvatar(RivalPlayerAvatar, socket->WithState([](const match::MatchState& s) { return s.OtherPlayer.Avatar; }),
               Frame::Win);
}

void Result::Draw() {
  if (!TakeLinkAndProfile()) return;
  SetText(AnswerWord, MatchAnswer());
  ShowAvatar(OwnPlayerAvatar, userInfo->Avatar, Frame::Plain);
  if (Online())
    ShowAvatar(RivalPlayerAvatar, socket->WithState([](const match::MatchState& s) { return s.OtherPlayer.Avatar; }),
               Frame::Plain);
}

// With no tries left the panel is filled like a draw: the answer is shown and the avatars have
// plain frames.
void Result::ResultNoMoreTries() { Draw(); }

void Result::ResultFindWord() {
  Draw();
  // The rival is still playing.
  if (socket && Online()) SetText(RivalTryNumber, "¿");
}

// The loss stands although the word was found: the player's avatar keeps the loss frame and the
// rival's the win frame. The try count is written again because setInfo fills it only on the first
// show.
void Result::WinAfterLoss() {
  if (!TakeLinkAndProfile()) return;
  SetText(AnswerWord, MatchAnswer());
  ShowAvatar(OwnPlayerAvatar, userInfo->Avatar, Frame::Loss);
  match::OtherPlayerInfo rival;
  std::size_t ownRows = 0;
  socket->WithState([&](const match::MatchState& s) {
    rival = s.OtherPlayer;
    ownRows = s.OwnPlayerRows.size();
  });
  if (Online()) ShowAvatar(RivalPlayerAvatar, rival.Avatar, Frame::Win);
  SetText(OwnTryNumber, std::to_string(ownRows));
}

// ---- the experience bar -------------------------------------------------------------

float Result::Share(int xp, int level) const {
  // With formulaX 100 and formulaY 50, level 2 needs 250, so 100 experience gives 0.4. The
  // requirement must not be zero, and BarProgress checks that for both levels it passes.
  return static_cast<float>(xp) * 100.f / static_cast<float>(Requirement(level)) / 100.f;
}

void Result::SetBar(float value) {
  barValue_ = std::clamp(value, 0.f, 1.f);
  if (slider && slider->slider) slider->slider->value = barValue_;
  // The amount follows the bar; the last frame's overshoot does not pass the segment's end.
  const int requirement = Requirement(barLevel_);
  if (requirement <= 0) return;
  const int shown = std::min(static_cast<int>(std::lround(barValue_ * static_cast<float>(requirement))), barEndXp_);
  SetText(RtlText_XpAmount, menu::ExperienceText(shown, requirement));
}

void Result::BarSegment(int level, int endXp) {
  barLevel_ = level;
  barEndXp_ = endXp;
}

void Result::LevelUp(int level) {
  // Without the effect object the sound is skipped too.
  if (!Text_CurrentLevelEffect) return;
  SetText(Text_CurrentLevelEffect, std::to_string(level));
  Text_CurrentLevelEffect->SetActive(true);
  if (Text_CurrentLevelEffect->animator) {
    // From the start: the effect eases in again at each level-up.
    const double now = engine().time().realTime;
    Text_CurrentLevelEffect->animator->SetBool("Open", false, now);
    Text_CurrentLevelEffect->animator->SetBool("Open", true, now);
  }
  engine().Animate(*Text_CurrentLevelEffect, platform::TweenKind::Pop, kLevelUpPopSeconds);
  engine().audio().Play("Result", LevelEffectClip);
}

void Result::BarProgress(int CurrentLevel, int NextLevel, int CurrentXp, int NextXp) {
  if (Requirement(CurrentLevel) <= 0 || Requirement(NextLevel) <= 0) {
    // Without a requirement above zero there is no share to show: a full bar at the
    // final level, and one level-up effect if the level rose.
    SetText(RtlText_LevelNumberNow, std::to_string(NextLevel));
    SetText(RtlText_LevelNumberNext, std::to_string(NextLevel + 1));
    BarSegment(NextLevel, Requirement(NextLevel));
    SetBar(1);
    if (NextLevel > CurrentLevel) LevelUp(NextLevel);
    return;
  }
  const float start = Share(CurrentXp, CurrentLevel);
  BarSegment(CurrentLevel, CurrentLevel == NextLevel ? NextXp : Requirement(CurrentLevel));
  SetBar(start);
  if (CurrentLevel == NextLevel)
    StartSequence(fillRoutine(start, Share(NextXp, CurrentLevel), Dur, CurrentLevel, CurrentLevel, NextXp, true));
  else
    StartSequence(fillRoutine(start, 1.0f, Dur, CurrentLevel, NextLevel, NextXp, false));
}

platform::Sequence Result::fillRoutine(float Currentxp, float target, float duration, int currentLevel, int targetLevel,
                                       int NextXp, bool finish) {
  SetText(RtlText_LevelNumberNow, std::to_string(currentLevel));
  SetText(RtlText_LevelNumberNext, std::to_string(currentLevel + 1));
  BarSegment(currentLevel, finish ? NextXp : Requirement(currentLevel));
  const float start = Currentxp;
  const float difference = target - Currentxp;
  float elapsed = 0;
  if (duration <= 0) SetBar(target);  // no time to fill: the end at once
  while (elapsed < duration) {
    elapsed += static_cast<float>(engine().time().deltaTime);
    SetBar(start + elapsed / duration * difference);
    co_await platform::NextFrame();
  }
  int level = currentLevel;
  if (barValue_ >= 1.0f) {
    level = currentLevel + 1;
    LevelUp(level);
  }
  if (finish) co_return;
  if (level == targetLevel)
    StartSequence(fillRoutine(0, Share(NextXp, targetLevel), duration, targetLevel, targetLevel, NextXp, true));
  else if (level < targetLevel)
    StartSequence(fillRoutine(0, 1.0f, duration, level, targetLevel, NextXp, false));
}

}  // namespace wr::board
