#pragma once
// The match-state record: what the decoder learned from the server (data) and what the
// dispatcher has still to act on (flags). SocketHandler guards it with one mutex; the
// decoder writes a message's data and then its flags under that lock, and the main
// thread takes the lock to test and clear a flag and copy its data.

#include <string>
#include <vector>

#include "match/OtherPlayerInfo.h"
#include "match/Rows.h"
#include "platform/Clock.h"

namespace wr::match {

struct MatchState {
  int CommendCodeSend = 0;       // unused
  std::string InviteUserName;    // unused
  std::string InviteUserAvatar;  // unused

  std::string username;       // "user-name" of CONNECTED: the own player's id
  std::string ErrorRecipte;   // id of the error-queue subscription
  std::string RECEIPT1;       // id of the last match-queue subscription
  int ActiveLeagueIndex = 0;  // MatchType of the last start: 0-2 leagues, 3 single-player
  OtherPlayerInfo OtherPlayer;

  bool StartedFlag = false;
  bool OwnsubmittedFlag = false;
  bool RivalsubmittedFlag = false;
  bool wrong_wordFlag = false;
  bool NotifWin = false;
  bool NotifLose = false;
  bool NotifDraw = false;
  bool Win = false;
  bool Lose = false;
  bool Draw = false;
  bool NoMoreTry = false;
  bool NoMoreTryLose = false;
  bool findword = false;
  bool winafterloss = false;
  std::vector<int> OwnResult;
  std::vector<int> RivalResult;
  platform::WallTime StartTime{};  // {} until this match's record has come
  bool MachSub = false;    // unused
  std::string AnswerWord;  // the hidden word once known, else empty
  std::string Answertemp;  // the last guess sent with submit
  std::vector<Rows> OwnPlayerRows;
  std::vector<Rows> RivalPlayerRows;
  bool LoadOwnMatrix = false;
  bool LoadRivalMatrix = false;
  std::string HintCorrectWord;
  int HintCorrectWordIndex = -1;
  std::vector<std::string> HintWrongWords;
  std::vector<std::string> HintIncludedWords;
  bool HintCorrectFlag = false;
  bool HintWrongFlag = false;
  bool HintIncludedFlag = false;
  bool Done = false;
  bool Defeat = false;
  int CurrentLevel = 0;
  int NextLevel = 0;
  int CurrentXp = 0;
  int NextXp = 0;
  bool CanceledFlag = false;
  std::string sceneName;  // unused

  // An error-queue message asked for the general-error panel; the dispatcher opens it
  // from the main thread.
  bool GeneralErrorRequested = false;
  // A STOMP session began: CONNECTED arrived and the subscriptions went out. In a match
  // scene the dispatcher then fetches the match, so a link that dropped resumes it.
  bool ConnectedFlag = false;
  // A single-player loss came with time left and the player may play on: when the clock
  // ends before the word is found, the header raises `Lose` for the final loss.
  bool PlayingOn = false;
  // A screen's request waited for the link longer than it may and was dropped: the
  // dispatcher opens the panel of the active scene.
  bool RequestFailed = false;

  // Clears one match: its flags (the play-on one too), answer, guess, rows, results and
  // letter hints. Leaves the
  // started, wrong-word, notification and cancel flags, the rival, the start time, the
  // league, the correct-letter hint, the level and experience values and the connection
  // fields.
  void ResetFlags();

  bool operator==(const MatchState&) const = default;
};

}  // namespace wr::match
