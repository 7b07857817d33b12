#include "tutorial/TotorialsHandler.h"

#include "board/GameHandler.h"
#include "board/KeyboardKey.h"
#include "board/Result.h"
#include "board/UI_Panel_ability.h"
#include "board/Ui.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "tutorial/TutorialHints.h"

namespace wr::tutorial {

using board::Active;
using board::Animate;
using board::SetText;
using board::Show;
using platform::GameObject;

// ---- the start ----------------------------------------------------------------------

void TotorialsHandler::OnFirstShow() {
  engine().screen().targetFrameRate = kTargetFrameRate;
  DrawAnswer();
  Send(names::designEvent::Start);
  // A tutorial already ended (a guess that quick) gets no explanation over its result.
  Invoke("OpenUI_Tutorials01", kFirstPanelSeconds, [this] {
    if (!ended_) OpenUI_Tutorials01();
  });
  Invoke("DisableEnterAnim", kEnterSeconds, [this] { DisableEnterAnim(); });
}

void TotorialsHandler::DrawAnswer() {
  // The upper bound leaves out the last word; a list of one word still yields it.
  const int count = static_cast<int>(AnswerWords.size());
  if (count == 0) return;
  const int index = engine().random().Range(0, count - 1);
  if (index < 0 || index >= count) return;
  activeWord_ = AnswerWords[static_cast<std::size_t>(index)];
  SetText(ActiveWordText, activeWord_);
}

void TotorialsHandler::OnFrame() {
  // The back key closes an explanation panel; a result stays until the player leaves.
  if (engine().input().BackKeyDown() && !ResultShowing()) BackBtn();
}

// Only input gives it work, and input wakes the frame loop by itself.
double TotorialsHandler::SecondsUntilFrameWork() const { return kNoFrameWork; }

void TotorialsHandler::DisableEnterAnim() {
  Show(UI_SceneChange, false);
  Show(EnterAnim, false);
}

void TotorialsHandler::Send(const char* eventId) {
  // With no receiver set the event is dropped and the tutorial carries on.
  if (designEvent) designEvent(eventId);
}

// ---- scoring ------------------------------------------------------------------------

void TotorialsHandler::Submit() {
  if (ended_ || !GameHandler || GameHandler->SubmitTimeEnd) return;
  const Letters guess = SplitLetters(GameHandler->Words);
  const Letters answer = SplitLetters(activeWord_);
  // Lengths count letters, not bytes: a five-letter Persian word takes ten bytes in UTF-8 but
  // splits into five entries. An incomplete guess returns before Rows changes, so it costs no row.
  if (guess.size() != 5 || answer.size() != 5) return;
  // An exact match is settled before ScoreGuess, so a win leaves the clues and Rows as they were.
  if (guess == answer) {
    GameHandler->SetWordsStatus(2, 2, 2, 2, 2);
    OpenUI_ResultWin();
    return;
  }
  statusWord = ScoreGuess(answer, guess, clues);
  GameHandler->SetWordsStatus(statusWord);
  // Taken before the increment: the first wrong guess moves Rows from 0 to 1 and opens the second
  // explanation, the third makes it 3 and opens the third one.
  const bool first = Rows == 0;
  Rows += 1;
  if (first) OpenUI_Tutorials02();
  if (Rows == 3) OpenUI_Tutorials03();
  if (Rows == kRows) OpenUI_ResultLose();
}

// ---- hints --------------------------------------------------------------------------

void TotorialsHandler::OpenHintPanel(int type) {
  OpenUI_Panel_ability();
  if (auto* ability = UI_Panel_ability ? UI_Panel_ability->GetComponent<board::UI_Panel_ability>() : nullptr)
    ability->SetInfo(type);
}

void TotorialsHandler::OpenUI_Panel_ability() { OpenPanel(UI_Panel_ability); }

void TotorialsHandler::OpenUI_Panel_abilityNoCoin() { OpenPanel(UI_Panel_abilityNoCoin); }

std::vector<Letters> TotorialsHandler::KeyRows() const {
  std::vector<Letters> rows;
  if (!GameHandler) return rows;
  for (GameObject* row : GameHandler->KeyBoardRows) {
    Letters keys;
    if (row)
      for (auto& child : row->children())
        if (auto* key = child->GetComponent<board::KeyboardKey>()) keys.push_back(key->KeyWOrd);
    // A null row still adds an empty entry, which keeps the indexes in step with KeyBoardRows.
    rows.push_back(std::move(keys));
  }
  return rows;
}

void TotorialsHandler::HintRed() {
  const Letters answer = SplitLetters(activeWord_);
  if (!GameHandler || answer.size() != 5) return;
  const std::vector<std::string> letters = PickWrongLetters(engine().random(), KeyRows(), answer, clues);
  // Every letter outside the answer is known already: nothing to mark, the hint stays.
  if (letters.empty()) return OpenUI_HintNotice();
  GameHandler->Ability_WrongWords(letters);
}

void TotorialsHandler::HintYellow() {
  const Letters answer = SplitLetters(activeWord_);
  if (!GameHandler || answer.size() != 5) return;
  std::vector<std::string> letters;
  // The pick yields positions in the answer, and the board wants letters: for an answer A B C D E,
  // position 2 becomes C.
  for (int p : PickIncludedPositions(engine().random(), clues)) letters.push_back(answer[static_cast<std::size_t>(p)]);
  GameHandler->Ability_IncludedWords(letters);
}

void TotorialsHandler::HintGreen() {
  const Letters answer = SplitLetters(activeWord_);
  if (!GameHandler || answer.size() != 5) return;
  const std::optional<int> p = PickCorrectPosition(engine().random(), clues);
  // Every place is known already: nothing to reveal, the hint stays.
  if (!p) return OpenUI_HintNotice();
  GameHandler->Ability_CorrectWords(answer[static_cast<std::size_t>(*p)], *p);
}

// ---- panels -------------------------------------------------------------------------

void TotorialsHandler::OpenPanel(GameObject* panel) {
  if (!panel) return;
  // Pushing first hides the panels already open, so the new one is shown after the old ones are
  // gone.
  OpentPanelStackPush(panel);
  panel->SetActive(true);
  Animate(panel, true, engine().time().realTime);
}

void TotorialsHandler::OpenUI_Tutorials01() {
  // UI_Tutorials is not put on the stack, so Back closes the explanation but leaves this object
  // shown.
  Show(UI_Tutorials, true);
  OpenPanel(UI_Tutorials01);
  Send(names::designEvent::Tutorials01);
}

void TotorialsHandler::OpenUI_Tutorials02() {
  OpenPanel(UI_Tutorials02);
  Send(names::designEvent::Tutorials02);
}

void TotorialsHandler::OpenUI_Tutorials03() {
  OpenPanel(UI_Tutorials03);
  Send(names::designEvent::Tutorials03);
}

// ended_ is set before anything else, which also holds back the delayed first explanation. A
// missing panel skips only the display: the tutorial still counts as passed and the End event is
// still sent.
void TotorialsHandler::OpenResult(GameObject* panel, bool won) {
  ended_ = true;
  if (panel) {
    OpentPanelStackPush(panel);
    panel->SetActive(true);
    if (auto* result = panel->GetComponent<board::Result>()) won ? result->win() : result->Lose(0);
    Animate(panel, true, engine().time().realTime);
  }
  Passed();
  Send(names::designEvent::End);
}

void TotorialsHandler::OpenUI_ResultWin() {
  won_ = true;
  OpenResult(UI_ResultWinSingleplayer, true);
}

void TotorialsHandler::OpenUI_ResultLose() {
  // A player who found the word keeps the win when the clock runs out later.
  if (won_) return;
  OpenResult(UI_ResultLoseSingleplayer, false);
}

// Reached after a loss as well as a win, so either result stores the flag.
void TotorialsHandler::Passed() { engine().preferences().SetInt(names::pref::TutorialPassed, 1); }

bool TotorialsHandler::ResultShowing() const {
  return Active(UI_ResultWinSingleplayer) || Active(UI_ResultLoseSingleplayer);
}

bool TotorialsHandler::BoardCovered() const {
  return !OpenPanelStack.empty() || ResultShowing() || Active(UI_SceneChange);
}

void TotorialsHandler::OpenUI_WrongWord() {
  Show(UI_WrongWord, true);
  // Each opening hides the notice 5 s later; a second opening does not extend the first.
  Invoke("CloseUI_WrongWord", kWrongWordSeconds, [this] { CloseUI_WrongWord(); });
}

void TotorialsHandler::CloseUI_WrongWord() { Show(UI_WrongWord, false); }

void TotorialsHandler::OpenUI_HintNotice() {
  Show(UI_HintNotice, true);
  Invoke("CloseUI_HintNotice", kHintNoticeSeconds, [this] { Show(UI_HintNotice, false); });
}

// ---- the panel stack ----------------------------------------------------------------

void TotorialsHandler::OpentPanelStackPush(GameObject* panel) {
  if (!panel) return;
  // Opening the panel that is already on top adds no second entry, so a single Back still closes
  // it.
  if (!OpenPanelStack.empty() && OpenPanelStack.back() == panel) return;
  for (GameObject* open : OpenPanelStack) open->SetActive(false);
  OpenPanelStack.push_back(panel);
}

// Removes one panel and shows whichever is then on top. With A below B, index 1 hides and removes
// B and shows A again; an index outside the stack does nothing.
void TotorialsHandler::OpentPanelStackPop(int index) {
  if (index < 0 || index >= static_cast<int>(OpenPanelStack.size())) return;
  OpenPanelStack[static_cast<std::size_t>(index)]->SetActive(false);
  OpenPanelStack.erase(OpenPanelStack.begin() + index);
  if (!OpenPanelStack.empty()) OpenPanelStack.back()->SetActive(true);
}

void TotorialsHandler::Back() {
  if (OpenPanelStack.empty()) return;
  OpentPanelStackPop(static_cast<int>(OpenPanelStack.size()) - 1);
}

void TotorialsHandler::BackBtn() {
  if (OpenPanelStack.empty()) return;
  GameObject* top = OpenPanelStack.back();
  if (!top->animator) return Back();
  Animate(top, false, engine().time().realTime);
  Invoke("Back", engine().TransitionSeconds(kPanelCloseSeconds), [this] { Back(); });
}

// ---- leaving ------------------------------------------------------------------------

void TotorialsHandler::OpenLoading() { ChangeScene(names::scene::Loading); }

void TotorialsHandler::ResetScene() { ChangeScene(names::scene::Tutorial); }

void TotorialsHandler::ChangeScene(const std::string& name) {
  // A double tap must not queue a second load.
  if (changing_) return;
  // Shared by OpenLoading and ResetScene, so the first of them to be called wins.
  changing_ = true;
  StartSequence(ChangeSceneSequence(name));
}

platform::Sequence TotorialsHandler::ChangeSceneSequence(std::string name) {
  Show(UI_SceneChange, true);
  Show(ExitAnim, true);
  Animate(ExitAnim, true, engine().time().realTime);
  co_await platform::WaitRealSeconds(engine().TransitionSeconds(kSceneChangeSeconds));
  auto load = engine().LoadSceneAsync(name);
  co_await platform::WaitLoad(*load);
}

}  // namespace wr::tutorial
