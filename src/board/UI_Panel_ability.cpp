#include "board/UI_Panel_ability.h"

#include "board/BoardSeams.h"
#include "board/Canvas_MultiPlayer.h"
#include "board/GameHandler.h"
#include "board/HintPrice.h"
#include "board/Ui.h"
#include "match/SocketHandler.h"
#include "names/Names.h"
#include "net/userInfo.h"
#include "platform/Engine.h"

namespace wr::board {

void UI_Panel_ability::SetInfo(int Type) {
  ActiveType = Type;
  // Any other type leaves the three contents as they were, and OKBtn then requests nothing.
  if (Type >= 0 && Type <= 2) {
    Show(WrongWords, Type == 0);
    Show(IncludedWords, Type == 1);
    Show(CorrectWords, Type == 2);
  }
  platform::Engine& e = engine();
  const auto* link = e.FindComponent<match::SocketHandler>(names::object::socket);
  const auto* profile = e.FindComponent<net::userInfo>(names::object::Gamemanager);
  // Without a price the label keeps its previous text.
  if (const std::optional<int> price = HintPrice(profile, link, ActiveType))
    SetText(RtlTextPriceNumber_Need, std::to_string(*price));
  if (profile) SetText(RtlTextPriceNumber_Have, std::to_string(profile->Gold));
}

Canvas_MultiPlayer* UI_Panel_ability::Controller() {
  sceneName = engine().ActiveSceneName();
  if (sceneName == names::scene::Multiplayer)
    return engine().FindComponent<board::Canvas_MultiPlayer>(names::object::Canvas_Multiplayer);
  if (sceneName == names::scene::Singleplayer)
    return engine().FindComponent<board::Canvas_MultiPlayer>(names::object::Canvas_Singleplayer);
  // In other scenes there is no controller, so Close does nothing.
  return nullptr;
}

TutorialScreen* UI_Panel_ability::Tutorial() {
  sceneName = engine().ActiveSceneName();
  if (sceneName != names::scene::Tutorial) return nullptr;
  return engine().FindComponent<TutorialScreen>(names::object::Canvas_Tutorial);
}

void UI_Panel_ability::OKBtn() {
  if (auto* tutorial = Tutorial()) {
    // The tutorial's hints are its own, and free.
    if (ActiveType == 2)
      tutorial->HintGreen();
    else if (ActiveType == 1)
      tutorial->HintYellow();
    else if (ActiveType == 0)
      tutorial->HintRed();
  } else if (auto* board = engine().FindComponent<GameHandler>(names::object::GameHandler)) {
    if (ActiveType == 2)
      board->Ability_CorrectWordsReq();
    else if (ActiveType == 1)
      board->IncludedWordsReq();
    else if (ActiveType == 0)
      board->wrongReq();
  }
  Close();
}

void UI_Panel_ability::Close() {
  if (auto* tutorial = Tutorial())
    tutorial->BackBtn();
  else if (auto* controller = Controller())
    controller->BackBtn();
}

}  // namespace wr::board
