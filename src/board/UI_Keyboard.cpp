#include "board/UI_Keyboard.h"

#include "board/GameHandler.h"
#include "board/HintPrice.h"
#include "board/Ui.h"
#include "match/SocketHandler.h"
#include "names/Names.h"
#include "net/userInfo.h"
#include "platform/Engine.h"

namespace wr::board {

void UI_Keyboard::OnCreate() {
  platform::Engine& e = engine();
  GH = e.FindComponent<GameHandler>(names::object::GameHandler);
  sceneName = e.ActiveSceneName();
  // In the tutorial userInfo and Socket stay null and the price labels keep the scene's text.
  if (sceneName == names::scene::Tutorial) return;
  userInfo = e.FindComponent<net::userInfo>(names::object::Gamemanager);
  Socket = e.FindComponent<match::SocketHandler>(names::object::socket);
  SetHintsPrice();
}

void UI_Keyboard::OnFrame() {
  // Submit is offered only for a whole word.
  const bool whole = GH && LetterCount(GH->Words) > 4;
  Show(Button_Submitte, whole);
  Show(Button_Submitte_NotActive, !whole);
}

// Work only when the submit buttons do not show what the typed letters call for.
double UI_Keyboard::SecondsUntilFrameWork() const {
  const bool whole = GH && LetterCount(GH->Words) > 4;
  const bool stale = (Button_Submitte && Button_Submitte->activeSelf() != whole) ||
                     (Button_Submitte_NotActive && Button_Submitte_NotActive->activeSelf() == whole);
  return stale ? 0 : kNoFrameWork;
}

void UI_Keyboard::Remove() {
  if (GH) GH->RemoveWord();
}

void UI_Keyboard::SetHintsPrice() {
  const std::pair<platform::GameObject*, int> labels[] = {
      {CorrectHintPrice, 2}, {InCludedHintPrice, 1}, {WrongHintPrice, 0}};
  for (auto [label, type] : labels)
    if (const std::optional<int> price = HintPrice(userInfo, Socket, type)) SetText(label, std::to_string(*price));
}

void UI_Keyboard::Spend(int type, platform::GameObject* button, platform::GameObject* spentLook) {
  // Indexes the array unchecked, so type must be 0, 1 or 2; no method clears the entry again.
  spent_[static_cast<std::size_t>(type)] = true;
  Show(button, false);
  Show(spentLook, true);
}

}  // namespace wr::board
