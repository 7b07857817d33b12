#pragma once
// The match event dispatcher, on "socket" beside SocketHandler. Once per frame, after all
// other frame work, it tests the flags that the decoder raised in the match state, in a
// fixed order; for each raised flag it takes the lock, clears the flag, copies the data,
// releases the lock and then calls the screen that is active. Screens are looked up by
// object name at the moment an action runs, and only for a raised flag. Needs no fields
// from the scene.

#include <string>

#include "match/MatchSeams.h"
#include "names/Names.h"
#include "platform/Component.h"

namespace wr::match {

class SocketHandler;

class WebsocktResposeAction final : public platform::Component {
public:
  SocketHandler* socket = nullptr;
  bool loadingConntctingActive = false;
  MainMenuMatchmaking* mainMenu = nullptr;
  MatchScenePlay* canvas_MultiPlayer = nullptr;
  WordBoardView* GameHandler = nullptr;
  std::string sceneName;

  int AfterFrameOrder() const override { return names::afterFrame::MatchEvents; }

  // One pass over the flags.
  void Pass();

protected:
  void OnCreate() override;
  void OnAfterFrame() override { Pass(); }
  // Match events come with a wake of the frame loop: no frames of its own.
  double SecondsUntilFrameWork() const override { return kNoFrameWork; }

private:
  MainMenuMatchmaking* LookUpMainMenu();
  MatchScenePlay* LookUpCanvas(int league);
  MatchScenePlay* LookUpCanvasByScene();
  WordBoardView* LookUpBoard();
  const std::string& Scene();
  bool resumeFetchSent_ = false;  // the fetch of a new STOMP session, not yet answered
  void RefreshProfile();
  void Notify(int type);
};

}  // namespace wr::match
