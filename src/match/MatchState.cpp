#include "match/MatchState.h"

namespace wr::match {

void MatchState::ResetFlags() {
  LoadOwnMatrix = false;
  LoadRivalMatrix = false;
  MachSub = false;
  OwnsubmittedFlag = false;
  RivalsubmittedFlag = false;
  Win = false;
  Lose = false;
  Draw = false;
  NoMoreTry = false;
  NoMoreTryLose = false;
  findword = false;
  winafterloss = false;
  HintCorrectFlag = false;
  HintWrongFlag = false;
  HintIncludedFlag = false;
  Done = false;
  Defeat = false;
  PlayingOn = false;
  AnswerWord.clear();
  Answertemp.clear();
  OwnPlayerRows.clear();
  RivalPlayerRows.clear();
  OwnResult.clear();
  RivalResult.clear();
  HintWrongWords.clear();
  HintIncludedWords.clear();
}

}  // namespace wr::match
