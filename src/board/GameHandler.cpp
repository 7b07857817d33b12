#include "board/GameHandler.h"

#include <algorithm>

#include "board/BoardSeams.h"
#include "board/Canvas_MultiPlayer.h"
#include "board/HintPrice.h"
#include "board/KeyboardKey.h"
#include "board/UI_Keyboard.h"
#include "board/UI_Panel_ability.h"
#include "board/Ui.h"
#include "board/WordElement.h"
#include "match/SocketHandler.h"
#include "names/Names.h"
#include "net/userInfo.h"
#include "platform/Engine.h"

namespace wr::board {

namespace {

constexpr double kScrollStopSeconds = 1.5;
constexpr double kShakeSeconds = 0.45;

// The vertical scroll position that keeps the rows in play in view, by rows scored; none
// from the tenth row on.
std::optional<float> ScrollTarget(int rowscount) {
  // Five rows scored give 1 - 0.14 * 3 = 0.58 and nine give 0.02; a tenth would fall to -0.12,
  // below the range, so the view is left where it is.
  if (rowscount >= 10) return std::nullopt;
  if (rowscount <= 2) return 1.0f;
  return 1.0f - 0.14f * static_cast<float>(rowscount - 2);
}

}  // namespace

void GameHandler::OnCreate() {
  platform::Engine& e = engine();
  // The name has to be stored first, because Tutorial() compares it in the next step.
  sceneName = e.ActiveSceneName();
  if (!Tutorial()) {
    socket = e.FindComponent<match::SocketHandler>(names::object::socket);
    userInfo = e.FindComponent<net::userInfo>(names::object::Gamemanager);
  }
  if (sceneName == names::scene::Multiplayer)
    Canvas_MultiPlayer = e.FindComponent<board::Canvas_MultiPlayer>(names::object::Canvas_Multiplayer);
  else if (sceneName == names::scene::Singleplayer)
    Canvas_MultiPlayer = e.FindComponent<board::Canvas_MultiPlayer>(names::object::Canvas_Singleplayer);
}

void GameHandler::Play(const std::string& clip) { engine().audio().Play(AudioSource, clip); }

void GameHandler::ShowLoading(bool shown) {
  if (Canvas_MultiPlayer) Canvas_MultiPlayer->ShowLoading(shown);
}

WordElement* GameHandler::ActiveRow() const {
  // Once the last row is scored ActiveIndex equals the list's size, so callers must be ready for
  // null.
  if (ActiveIndex < 0 || ActiveIndex >= static_cast<int>(WordList.size())) return nullptr;
  platform::GameObject* row = WordList[static_cast<std::size_t>(ActiveIndex)];
  return row ? row->GetComponent<WordElement>() : nullptr;
}

std::vector<KeyboardKey*> GameHandler::AllKeys() const {
  std::vector<KeyboardKey*> keys;
  for (platform::GameObject* row : KeyBoardRows) {
    if (!row) continue;
    for (auto& child : row->children())
      if (auto* key = child->GetComponent<KeyboardKey>()) keys.push_back(key);
  }
  return keys;
}

void GameHandler::ScheduleScrollStop() {
  // Each call schedules its own stop: a later call never postpones an earlier one.
  ChangeFlag = true;
  Invoke("DisableChangepos", kScrollStopSeconds, [this] { DisableChangepos(); });
}

// ---- typing -------------------------------------------------------------------------

void GameHandler::AddWord(const std::string& character, platform::GameObject* Keyobject) {
  Play(keySelectedClip);
  WordElement* row = ActiveRow();
  // The count is taken before the letter is added: four letters let a fifth in, five keep a sixth
  // out. A refused letter still plays the key sound and scrolls the rows into view.
  if (!WatingMode && LetterCount(Words) <= 4 && row) {
    KeySelected.push_back({Keyobject, character});
    Words += character;
    row->SetSellsItem(character);
  }
  ScheduleScrollStop();
}

void GameHandler::RemoveWord() {
  if (WatingMode || Words.empty()) return;
  const auto last = static_cast<std::size_t>(LetterCount(Words) - 1);
  // KeySelected holds one entry per letter, so with three letters typed entry 2 goes. Scoring
  // later matches keys to codes by this position.
  if (last < KeySelected.size()) KeySelected.erase(KeySelected.begin() + static_cast<std::ptrdiff_t>(last));
  PopLastLetter(Words);
  if (WordElement* row = ActiveRow()) row->RemoveSellItem();
  Play(RemoveKeyClip);
}

void GameHandler::submit() {
  // Only a whole word goes: the keyboard offers submit from the fifth letter on.
  if (WatingMode || SubmitTimeEnd || LetterCount(Words) < 5) return;
  if (Tutorial()) {
    Play(SubmitClip);
    if (auto* tutorial = engine().FindComponent<TutorialScreen>(names::object::Canvas_Tutorial)) tutorial->Submit();
    return;
  }
  if (!socket) return;
  ShowLoading(true);
  // The answer word is copied out of the match state and picks the request: while it is empty the
  // guess goes as a normal submit, afterwards through submitAfterLose.
  const std::string answer = socket->WithState([](const match::MatchState& s) { return s.AnswerWord; });
  const bool sent = answer.empty() ? socket->submit(Words) : socket->submitAfterLose(Words);
  if (sent) Play(SubmitClip);
}

void GameHandler::SetWordsStatus(int elTy1, int elTy2, int elTy3, int elTy4, int elTy5) {
  SetWordsStatus(std::vector<int>{elTy1, elTy2, elTy3, elTy4, elTy5});
}

void GameHandler::SetWordsStatus(const std::vector<int>& codes) {
  if (!Tutorial()) ShowLoading(false);
  WordElement* row = ActiveRow();
  bool anyCorrect = false;
  std::vector<std::pair<KeyboardKey*, int>> keyCodes;
  for (int i = 0; i < 5; ++i) {
    const int code = i < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(i)] : -1;
    if (code < 0 || code > 2) continue;  // leaves its cell and key unchanged
    anyCorrect = anyCorrect || code == 2;
    if (row) row->RevealStatus(i, code, i * WordElement::kFlipStagger);
    if (i < static_cast<int>(KeySelected.size()) && KeySelected[static_cast<std::size_t>(i)].Object)
      if (auto* key = KeySelected[static_cast<std::size_t>(i)].Object->GetComponent<KeyboardKey>())
        keyCodes.emplace_back(key, code);
  }
  // The keys take their looks once the row has turned, at once when nothing turns.
  const auto colourKeys = [keyCodes] {
    for (auto [key, code] : keyCodes) ColourKey(*key, code);
  };
  if (engine().appearance().reducedMotion)
    colourKeys();
  else if (!keyCodes.empty())
    Invoke("ColourKeys", WordElement::kRevealSeconds, colourKeys);
  if (anyCorrect) Play(CorrectClip);
  KeySelected.clear();
  Words.clear();
  ActiveIndex += 1;
  rowscount += 1;
  ScheduleScrollStop();
}

void GameHandler::ColourKey(KeyboardKey& key, int code) {
  // Position after position: a key typed twice takes both codes in order.
  if (code == 2)
    key.CorrectBtn();
  else if (code == 1)
    key.IncludedBtn();
  else if (code == 0)
    key.WrongBtn();
}

void GameHandler::ResetRow() {
  // Five removals cover a guess of any length. The cells, KeySelected and Words are emptied
  // together to stay in step, while ActiveIndex stays on the same row.
  if (WordElement* row = ActiveRow())
    for (int i = 0; i < 5; ++i) row->RemoveSellItem();
  KeySelected.clear();
  Words.clear();
}

void GameHandler::ShakeActiveRow() {
  if (ActiveIndex >= 0 && ActiveIndex < static_cast<int>(WordList.size()) &&
      WordList[static_cast<std::size_t>(ActiveIndex)])
    engine().Animate(*WordList[static_cast<std::size_t>(ActiveIndex)], platform::TweenKind::Shake, kShakeSeconds);
  Play(WrongWordClip);
}

void GameHandler::SetOwnMatrixRows(const std::vector<match::Rows>& rows, bool afterReconnect) {
  if (Tutorial()) return;
  // Rows the server scored that the board has not: the first is the guess still typed in
  // the active row, whose answer was lost with the link. After a reconnect a guess the
  // server never got stays typed and can be sent again, so the busy overlay goes either
  // way; a fetch on a live link (the header's) leaves a submit in flight to its answer.
  for (auto r = static_cast<std::size_t>(std::max(rowscount, 0)); r < rows.size(); ++r) SetWordsStatus(rows[r].Row);
  if (afterReconnect) ShowLoading(false);
}

void GameHandler::OnFrame() {
  if (!ChangeFlag || !wordlist || !wordlist->scroll) return;
  const std::optional<float> target = ScrollTarget(rowscount);
  if (!target) return;
  // With reduced motion the board jumps to the rows in play instead of gliding there.
  const float t = engine().appearance().reducedMotion
                      ? 1.f
                      : std::clamp(static_cast<float>(engine().time().deltaTime) * static_cast<float>(speed), 0.f, 1.f);
  platform::Vec2& at = wordlist->scroll->normalizedPosition;
  at.x += (0.f - at.x) * t;
  at.y += (*target - at.y) * t;
}

// Work while the board glides to the rows in play.
double GameHandler::SecondsUntilFrameWork() const { return ChangeFlag ? 0 : kNoFrameWork; }

// ---- hints --------------------------------------------------------------------------

std::optional<int> GameHandler::HintPrice(int type) const { return board::HintPrice(userInfo, socket, type); }

bool GameHandler::HintSpent(int type) const { return UI_Keyboard && UI_Keyboard->HintSpent(type); }

void GameHandler::HintBtn(int type) {
  if (WatingMode || HintTimeEnd || HintSpent(type)) return;
  if (Tutorial()) {
    // Free in the tutorial: its own panel confirms, and the tutorial picks the hint.
    if (auto* tutorial = engine().FindComponent<TutorialScreen>(names::object::Canvas_Tutorial))
      tutorial->OpenHintPanel(type);
    return;
  }
  if (!Canvas_MultiPlayer || !userInfo) return;
  // Without a price for this match the hint cannot be offered.
  const std::optional<int> price = HintPrice(type);
  if (!price) return;
  platform::GameObject* panel = nullptr;
  if (*price < userInfo->Gold) {
    Canvas_MultiPlayer->OpenUI_Panel_ability();
    panel = Canvas_MultiPlayer->UI_Panel_ability;
  } else {
    Canvas_MultiPlayer->OpenUI_Panel_abilityNoCoin();
    panel = Canvas_MultiPlayer->UI_Panel_abilityNoCoin;
  }
  if (auto* ability = panel ? panel->GetComponent<board::UI_Panel_ability>() : nullptr) ability->SetInfo(type);
}

void GameHandler::HintReq(int type) {
  // The button's checks are repeated because the clock may run down or waiting may begin while the
  // confirmation panel is open.
  if (WatingMode || HintTimeEnd || HintSpent(type) || !socket) return;
  ShowLoading(true);
  socket->Hint(type);
}

void GameHandler::ChargeHint(int type) {
  if (Tutorial() || !userInfo) return;
  // Gold is taken when the answer is applied, not when the request is sent: a price of 50 adds
  // -50. Without a price nothing is charged.
  if (const std::optional<int> price = HintPrice(type)) userInfo->addGold(-*price);
}

void GameHandler::Ability_WrongWords(const std::vector<std::string>& wrongWord) {
  if (!Tutorial()) ShowLoading(false);
  // A key already known as included or correct keeps its look, since WrongBtn ignores it.
  for (KeyboardKey* key : AllKeys())
    if (std::find(wrongWord.begin(), wrongWord.end(), key->KeyWOrd) != wrongWord.end()) key->WrongBtn();
  if (UI_Keyboard) UI_Keyboard->DisableWrongWordAbility();
  Play(WrongAbilityClip);
  ChargeHint(0);
}

void GameHandler::Ability_IncludedWords(const std::vector<std::string>& IncludedWords) {
  if (!Tutorial()) ShowLoading(false);
  for (KeyboardKey* key : AllKeys())
    if (std::find(IncludedWords.begin(), IncludedWords.end(), key->KeyWOrd) != IncludedWords.end()) key->IncludedBtn();
  if (UI_Keyboard) UI_Keyboard->DisableIncludedAbility();
  Play(IncludedAbilityClip);
  ChargeHint(1);
}

void GameHandler::Ability_CorrectWords(const std::string& Ability_CorrectWords, int index) {
  // The typed letters are cleared before the hint's letter is placed in the rows, so the player
  // starts the guess again.
  ResetRow();
  if (!Tutorial()) ShowLoading(false);
  for (KeyboardKey* key : AllKeys())
    if (key->KeyWOrd == Ability_CorrectWords) key->CorrectBtn();
  // The letter goes into the active row and each one after it: with ActiveIndex 3 and ten rows,
  // rows 3 to 9. Rows already scored stay as they are.
  for (std::size_t r = static_cast<std::size_t>(std::max(ActiveIndex, 0)); r < WordList.size(); ++r)
    if (auto* row = WordList[r] ? WordList[r]->GetComponent<WordElement>() : nullptr)
      row->AbilityCorrectWord(Ability_CorrectWords, index);
  if (UI_Keyboard) UI_Keyboard->DisableCorrectAbility();
  Play(CorrectClip);
  ChargeHint(2);
}

}  // namespace wr::board
