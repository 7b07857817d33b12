#pragma once
// The word board, on "GameHandler": ten rows of five cells in a scroll view and the
// keyboard below. The player types a word into the active row, removes letters and
// submits it; the scored row colours the row's cells and the keys used, and the board
// moves on to the next row. It also runs the three hints: the keyboard's buttons, the
// requests and the application of the server's answers.
//
// The scene sets wordlist (the scroll view), WordList (the rows, each with a
// WordElement), KeyBoardRows (objects whose children are the KeyboardKeys), UI_Keyboard,
// the clips and speed. The match link, the profile and the match screen are looked up
// when the board is created; the tutorial has none of them.
//
// A scored row turns over cell by cell (WordElement); the keys it used take their looks
// once the whole row has turned.

#include <optional>
#include <string>
#include <vector>

#include "board/Keys.h"
#include "match/MatchSeams.h"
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

class Canvas_MultiPlayer;
class KeyboardKey;
class UI_Keyboard;
class WordElement;

class GameHandler final : public platform::Component, public match::WordBoardView {
public:
  platform::GameObject* wordlist = nullptr;
  std::vector<Keys> KeySelected;
  std::vector<platform::GameObject*> WordList;
  std::vector<platform::GameObject*> KeyBoardRows;
  std::string Words;  // the letters typed in the active row, in typing order
  int ActiveIndex = 0;
  match::SocketHandler* socket = nullptr;
  board::Canvas_MultiPlayer* Canvas_MultiPlayer = nullptr;
  net::userInfo* userInfo = nullptr;
  board::UI_Keyboard* UI_Keyboard = nullptr;
  std::string keySelectedClip = "key";
  std::string RemoveKeyClip = "remove";
  std::string IncludedAbilityClip = "hint_included";
  std::string CorrectClip = "correct";
  std::string WrongAbilityClip = "hint_wrong";
  std::string SubmitClip = "submit";
  std::string WrongWordClip = "invalid";    // the guess is not a word
  std::string AudioSource = "GameHandler";  // the board's audio player
  bool WatingMode = false;                  // waiting for the rival: no typing, removal, submit or hints
  bool HintTimeEnd = false;                 // 3 s or less on the clock: no hints
  bool SubmitTimeEnd = false;               // less than 0.5 s on the clock: no submit
  int rowscount = 0;
  int speed = 8;  // scroll follow rate per second
  bool ChangeFlag = false;
  std::string sceneName;

  // Typing and scoring.
  void AddWord(const std::string& character, platform::GameObject* Keyobject);
  void RemoveWord();
  void submit();
  void SetWordsStatus(int elTy1, int elTy2, int elTy3, int elTy4, int elTy5);
  void SetWordsStatus(const std::vector<int>& codes) override;
  void ResetRow() override;
  void SetOwnMatrixRows(const std::vector<match::Rows>& rows, bool afterReconnect) override;
  void DisableChangepos() { ChangeFlag = false; }
  // The guess was not a word: the active row shakes.
  void ShakeActiveRow();

  // Hints: the keyboard's buttons, the requests (after confirmation) and the answers.
  void WrongBtn() { HintBtn(0); }
  void IncludedBtn() { HintBtn(1); }
  void CorrectBtn() { HintBtn(2); }
  void wrongReq() { HintReq(0); }
  void IncludedWordsReq() { HintReq(1); }
  void Ability_CorrectWordsReq() { HintReq(2); }
  void Ability_WrongWords(const std::vector<std::string>& wrongWord) override;
  void Ability_IncludedWords(const std::vector<std::string>& IncludedWords) override;
  void Ability_CorrectWords(const std::string& Ability_CorrectWords, int index) override;

  // The price of a hint type in this match, when the profile has one.
  std::optional<int> HintPrice(int type) const;
  // The active row, when one is left.
  WordElement* ActiveRow() const;
  // Every key of the keyboard.
  std::vector<KeyboardKey*> AllKeys() const;

protected:
  void OnCreate() override;
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  bool Tutorial() const { return sceneName == names::scene::Tutorial; }
  void Play(const std::string& clip);
  void ScheduleScrollStop();
  void ShowLoading(bool shown);
  void HintBtn(int type);
  void HintReq(int type);
  bool HintSpent(int type) const;
  void ChargeHint(int type);
  static void ColourKey(KeyboardKey& key, int code);
};

}  // namespace wr::board
