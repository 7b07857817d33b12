#include "match/WebsocktResposeAction.h"

#include <utility>
#include <vector>

#include "match/CheckInternetConnection.h"
#include "match/MatchState.h"
#include "match/ServerClock.h"
#include "match/SocketHandler.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Clock.h"
#include "platform/Engine.h"

namespace wr::match {

namespace {

constexpr std::size_t kBoardRows = 10;  // a player's rows in a match

// Under the record's lock: if `flag` is raised, clear it and run `copy` on the record.
// True when the flag was raised.
template <class Flag, class Copy>
bool Take(SocketHandler& link, Flag flag, Copy copy) {
  bool raised = false;
  link.WithState([&](auto& s) {
    if (!(s.*flag)) return;
    s.*flag = false;
    copy(s);
    raised = true;
  });
  return raised;
}

template <class Flag>
bool Take(SocketHandler& link, Flag flag) {
  return Take(link, flag, [](auto&) {});
}

}  // namespace

void WebsocktResposeAction::OnCreate() {
  socket = gameObject().GetComponent<SocketHandler>();
  mainMenu = engine().FindComponent<MainMenuMatchmaking>(names::object::Canvas_MainMenu);
}

const std::string& WebsocktResposeAction::Scene() {
  sceneName = engine().ActiveSceneName();
  return sceneName;
}

MainMenuMatchmaking* WebsocktResposeAction::LookUpMainMenu() {
  mainMenu = engine().FindComponent<MainMenuMatchmaking>(names::object::Canvas_MainMenu);
  return mainMenu;
}

MatchScenePlay* WebsocktResposeAction::LookUpCanvas(int league) {
  canvas_MultiPlayer = engine().FindComponent<MatchScenePlay>(league == 3 ? names::object::Canvas_Singleplayer
                                                                          : names::object::Canvas_Multiplayer);
  return canvas_MultiPlayer;
}

MatchScenePlay* WebsocktResposeAction::LookUpCanvasByScene() {
  canvas_MultiPlayer = engine().FindComponent<MatchScenePlay>(
      Scene() == names::scene::Multiplayer ? names::object::Canvas_Multiplayer : names::object::Canvas_Singleplayer);
  return canvas_MultiPlayer;
}

WordBoardView* WebsocktResposeAction::LookUpBoard() {
  GameHandler = engine().FindComponent<WordBoardView>(names::object::GameHandler);
  return GameHandler;
}

void WebsocktResposeAction::RefreshProfile() {
  if (auto* api = engine().FindComponent<MatchApi>(names::object::Gamemanager)) api->GetUserInfo();
}

void WebsocktResposeAction::Notify(int type) {
  if (Scene() == names::scene::MainMenu) {
    if (auto* menu = LookUpMainMenu()) menu->OpenUI_MatchNotification(type);
  } else {
    int league = 0;
    socket->WithState([&](auto& s) { league = s.ActiveLeagueIndex; });
    if (auto* canvas = LookUpCanvas(league)) canvas->OpenUI_MatchNotification(type);
  }
  RefreshProfile();
}

void WebsocktResposeAction::Pass() {
  if (!socket) socket = gameObject().GetComponent<SocketHandler>();
  if (!socket) return;
  SocketHandler& link = *socket;
  using Record = MatchState;
  int league = 0;
  auto league_of = [&league](auto& s) { league = s.ActiveLeagueIndex; };

  // 1. A match was formed: into the match scene, a fresh match state, a fresh profile.
  if (Take(link, &Record::StartedFlag, league_of)) {
    if (auto* menu = LookUpMainMenu()) {
      if (league == 3)
        menu->OpenSingleplayer();
      else
        menu->OpenMultiPlayScene();
    }
    link.ResetFlags();
    RefreshProfile();
  }
  // 2. Matchmaking cancelled: the menu closes its top panel (the matchmaking panel).
  if (Take(link, &Record::CanceledFlag))
    if (auto* menu = LookUpMainMenu()) menu->BackBtn();

  // 3. An own row was scored.
  std::vector<int> codes;
  if (Take(link, &Record::OwnsubmittedFlag, [&](auto& s) {
        codes = s.OwnResult;
        league = s.ActiveLeagueIndex;
      })) {
    if (codes.size() >= 5) {
      if (auto* canvas = LookUpCanvas(league)) {
        if (auto* h = canvas->Header()) h->SetOwnRow(codes);
        if (league != 3)
          if (auto* x = canvas->ExtendedHeader()) x->SetOwnRow(codes);
      }
      if (auto* board = LookUpBoard()) board->SetWordsStatus(codes);
    }
  }

  // 4. A rival row: shown only in the online match scene.
  if (Take(link, &Record::RivalsubmittedFlag, [&](auto& s) {
        codes = s.RivalResult;
        league = s.ActiveLeagueIndex;
      })) {
    if (Scene() == names::scene::Multiplayer && codes.size() >= 5) {
      canvas_MultiPlayer = engine().FindComponent<MatchScenePlay>(names::object::Canvas_Multiplayer);
      if (auto* canvas = canvas_MultiPlayer) {
        if (auto* h = canvas->Header()) h->SetRivalRow(codes);
        if (league != 3)
          if (auto* x = canvas->ExtendedHeader()) x->SetRivalRow(codes);
      }
    }
  }

  // 5. The guess is not a word.
  if (Take(link, &Record::wrong_wordFlag, league_of)) {
    if (auto* board = LookUpBoard()) board->ResetRow();
    if (auto* canvas = LookUpCanvas(league)) canvas->OpenUI_WrongWord();
  }

  // 6. The decoder asked for the general-error panel.
  if (Take(link, &Record::GeneralErrorRequested))
    if (auto* api = engine().FindComponent<MatchApi>(names::object::Gamemanager)) api->OpenErrorconnection();

  // A request waited for a link that never became ready: without a network the
  // no-connection panel, with one the connection-error panel (the server is out of reach).
  if (Take(link, &Record::RequestFailed)) {
    if (engine().device().NetworkReachability() == platform::Reachability::NotReachable) {
      if (auto* watch = engine().FindComponent<CheckInternetConnection>(names::object::Gamemanager)) watch->ShowPanel();
    } else if (auto* api = engine().FindComponent<MatchApi>(names::object::Gamemanager)) {
      api->OpenErrorconnection();
    }
  }

  // 7-9. Results of a match that is not the current one.
  if (Take(link, &Record::NotifLose)) Notify(1);
  if (Take(link, &Record::NotifWin)) Notify(2);
  if (Take(link, &Record::NotifDraw)) Notify(0);

  // 10. Won.
  if (Take(link, &Record::Win, league_of)) {
    if (Scene() == names::scene::MainMenu) {
      if (auto* menu = LookUpMainMenu()) menu->OpenUI_MatchNotification(2);
      link.WithState([](auto& s) { s.AnswerWord.clear(); });
    } else if (auto* canvas = LookUpCanvas(league)) {
      canvas->OpenUI_ResultWin();
    }
    RefreshProfile();
  }

  // 11. Lost: with match time left, the word not found, no loss shown before and a row
  // left to play, the panel that lets the player play on; otherwise the final loss panel.
  bool done = false, defeat = false, rowsLeft = false;
  if (Take(link, &Record::Lose, [&](auto& s) {
        done = s.Done;
        defeat = s.Defeat;
        rowsLeft = s.OwnPlayerRows.size() < kBoardRows;
      })) {
    if (Scene() == names::scene::MainMenu) {
      if (auto* menu = LookUpMainMenu()) menu->OpenUI_MatchNotification(1);
      link.WithState([](auto& s) { s.AnswerWord.clear(); });
    } else {
      const bool online = sceneName == names::scene::Multiplayer;
      if (auto* canvas = LookUpCanvasByScene()) {
        bool timeLeft = false;
        if (auto* h = canvas->Header()) { timeLeft = platform::SecondsBetween(ServerNow(engine()), h->matchEnd()) > 0; }
        if (!timeLeft || done || defeat || !rowsLeft) {
          canvas->OpenUI_ResultLose();
          link.WithState([](auto& s) { s.PlayingOn = false; });
        } else {
          canvas->OpenUI_ResultLose2();
          // Online the header ends a beaten player's match by `Defeat`; alone, by this.
          if (!online) link.WithState([](auto& s) { s.PlayingOn = true; });
        }
      }
      if (online) link.WithState([](auto& s) { s.Defeat = true; });
    }
    RefreshProfile();
  }

  // 12. Drawn; a single-player game has no draw panel.
  if (Take(link, &Record::Draw, league_of)) {
    if (Scene() == names::scene::MainMenu) {
      if (auto* menu = LookUpMainMenu()) menu->OpenUI_MatchNotification(0);
      link.WithState([](auto& s) { s.AnswerWord.clear(); });
    } else if (auto* canvas = LookUpCanvas(league)) {
      if (league == 3)
        canvas->OpenUI_ResultLose();
      else
        canvas->OpenUI_ResultDraw();
    }
    RefreshProfile();
  }

  // 13-14. The rows of a resumed match.
  if (Take(link, &Record::LoadRivalMatrix, league_of)) {
    if (auto* canvas = LookUpCanvas(league)) {
      if (auto* h = canvas->Header()) h->setRivalMatrixRows();
      if (auto* x = canvas->ExtendedHeader()) x->setRivalMatrixRows();
    }
  }
  std::vector<Rows> ownRows;
  if (Take(link, &Record::LoadOwnMatrix, [&](auto& s) {
        league = s.ActiveLeagueIndex;
        ownRows = s.OwnPlayerRows;
      })) {
    if (auto* canvas = LookUpCanvas(league)) {
      if (auto* h = canvas->Header()) h->SetOwnMatrixRows();
      if (auto* x = canvas->ExtendedHeader()) x->SetOwnMatrixRows();
    }
    if (auto* board = LookUpBoard()) board->SetOwnMatrixRows(ownRows, std::exchange(resumeFetchSent_, false));
  }

  // 15-17. Hints.
  std::string letter;
  int index = -1;
  if (Take(link, &Record::HintCorrectFlag, [&](auto& s) {
        letter = s.HintCorrectWord;
        index = s.HintCorrectWordIndex;
      }))
    if (auto* board = LookUpBoard()) board->Ability_CorrectWords(letter, index);
  std::vector<std::string> letters;
  if (Take(link, &Record::HintIncludedFlag, [&](auto& s) { letters = s.HintIncludedWords; }))
    if (auto* board = LookUpBoard()) board->Ability_IncludedWords(letters);
  if (Take(link, &Record::HintWrongFlag, [&](auto& s) { letters = s.HintWrongWords; }))
    if (auto* board = LookUpBoard()) board->Ability_WrongWords(letters);

  // 18-21. The ends of a board.
  if (Take(link, &Record::NoMoreTry, league_of))
    if (auto* canvas = LookUpCanvas(league)) canvas->OpenUI_ResultNoMoreTries();
  // Playing on ends with the word found or the rows used: the clock has nothing left to end.
  if (Take(link, &Record::NoMoreTryLose, league_of)) {
    link.WithState([online = Scene() == names::scene::Multiplayer](auto& s) {
      if (online) s.Defeat = true;
      s.PlayingOn = false;
    });
    if (auto* canvas = LookUpCanvas(league)) canvas->OpenUI_ResultLose();
  }
  if (Take(link, &Record::findword, league_of))
    if (auto* canvas = LookUpCanvas(league)) canvas->OpenUI_ResultFindWord();
  if (Take(link, &Record::winafterloss, league_of)) {
    link.WithState([](auto& s) { s.PlayingOn = false; });
    if (auto* canvas = LookUpCanvas(league)) canvas->OpenUI_ResultLoseFindWord();
  }

  // A new STOMP session while a match is on screen: the link dropped and came back. Its
  // answer brings both players' rows as the server has them, which redraw the board and
  // the headers; rows scored while the link was down reach the screen no other way.
  if (Take(link, &Record::ConnectedFlag)) {
    const std::string& scene = Scene();
    resumeFetchSent_ = (scene == names::scene::Multiplayer || scene == names::scene::Singleplayer) && link.fetch();
  }
}

}  // namespace wr::match
