#pragma once
// The tutorial match, on "Canvas_Tutorial": a first game played without the server. The
// answer is drawn from the scene's word list, every guess is scored here, three
// explanation panels come at fixed moments, the hints are free, and a win or a loss
// ends it. Either way the tutorial then counts as passed ("TotPas"), so the next boot
// goes to the main menu.
//
// The scene sets AnswerWords, the board (GameHandler), every panel and overlay, and the
// design-event sink. Panels with an animator ease in and out through "Open" and "Exit".

#include <functional>
#include <string>
#include <vector>

#include "board/BoardSeams.h"
#include "names/DesignEvents.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "tutorial/LocalScore.h"

namespace wr::board {
class GameHandler;
}

namespace wr::tutorial {

class TotorialsHandler final : public platform::Component, public board::TutorialScreen {
public:
  static constexpr int kTargetFrameRate = 300;
  static constexpr int kRows = 10;                   // the tenth wrong guess loses
  static constexpr double kFirstPanelSeconds = 1.0;  // after the first show
  static constexpr double kPanelCloseSeconds = 1.0;  // a panel eases out before it is popped
  static constexpr double kWrongWordSeconds = 5.0;
  static constexpr double kHintNoticeSeconds = 3.0;
  static constexpr double kSceneChangeSeconds = 1.0;  // real seconds of the exit veil
  static constexpr double kEnterSeconds = 1.0;        // the entry veil and input blocker

  std::vector<std::string> AnswerWords;  // the last one is never drawn
  platform::GameObject* UI_ResultWinSingleplayer = nullptr;
  platform::GameObject* UI_ResultLoseSingleplayer = nullptr;
  platform::GameObject* UI_WrongWord = nullptr;            // a guess needs five letters
  platform::GameObject* UI_HintNotice = nullptr;           // a hint found nothing new to show
  platform::GameObject* UI_Panel_ability = nullptr;        // a free hint's confirmation
  platform::GameObject* UI_Panel_abilityNoCoin = nullptr;  // what a match shows without the gold
  platform::GameObject* UI_Tutorials = nullptr;            // holds the explanation panels
  platform::GameObject* UI_Tutorials01 = nullptr;          // the colours of a scored row
  platform::GameObject* UI_Tutorials02 = nullptr;          // the hints
  platform::GameObject* UI_Tutorials03 = nullptr;          // the clock and the match
  platform::GameObject* UI_SceneChange = nullptr;
  platform::GameObject* ExitAnim = nullptr;
  platform::GameObject* EnterAnim = nullptr;
  platform::GameObject* ActiveWordText = nullptr;  // hidden: the answer, for automation
  board::GameHandler* GameHandler = nullptr;
  int Rows = 0;                 // scored guesses that were not the answer
  std::vector<int> statusWord;  // the codes of the guess last scored
  Clues clues;                  // what the guesses have shown, for the hints
  std::vector<platform::GameObject*> OpenPanelStack;
  std::function<void(const std::string& eventId)> designEvent;  // names::designEvent ids, to the analytics service

  // Scores the typed guess and moves the tutorial on.
  void Submit() override;
  // A hint button: the confirmation panel for hint `type` (0 wrong, 1 included, 2 correct).
  void OpenHintPanel(int type) override;
  // The free hints: wrong letters on the keyboard, present letters, one correct letter.
  void HintRed() override;
  void HintYellow() override;
  void HintGreen() override;

  void OpenUI_Tutorials01();
  void OpenUI_Tutorials02();
  void OpenUI_Tutorials03();
  void OpenUI_ResultWin();
  void OpenUI_ResultLose() override;
  void OpenUI_WrongWord();
  void CloseUI_WrongWord();
  void OpenUI_HintNotice();
  void OpenUI_Panel_ability();
  void OpenUI_Panel_abilityNoCoin();

  // The tutorial's panel stack; the last entry is the visible panel.
  void OpentPanelStackPush(platform::GameObject* panel);
  void OpentPanelStackPop(int index);
  void BackBtn() override;
  void Back();

  // Leaving: the boot (now to the main menu), or the tutorial again with a new word.
  void OpenLoading();
  void ResetScene();
  void DisableEnterAnim();

  std::string ActiveWord() const override { return activeWord_; }
  bool BoardCovered() const override;

protected:
  void OnFirstShow() override;
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  void DrawAnswer();
  void OpenPanel(platform::GameObject* panel);
  void OpenResult(platform::GameObject* panel, bool won);
  void Passed();
  void Send(const char* eventId);
  bool ResultShowing() const;
  std::vector<Letters> KeyRows() const;
  void ChangeScene(const std::string& name);
  platform::Sequence ChangeSceneSequence(std::string name);

  std::string activeWord_;
  bool ended_ = false;     // a result panel has opened
  bool won_ = false;       // the answer was found; the clock no longer ends in a loss
  bool changing_ = false;  // a scene change has started
};

}  // namespace wr::tutorial
