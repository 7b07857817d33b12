#include "match/CheckInternetConnection.h"

#include "match/MatchSeams.h"
#include "match/SocketHandler.h"
#include "names/Names.h"
#include "platform/Engine.h"

namespace wr::match {

bool CheckInternetConnection::Reachable() const {
  return engine().device().NetworkReachability() != platform::Reachability::NotReachable;
}

void CheckInternetConnection::OnFirstShow() {
  if (Reachable()) {
    // The client is recognised by its interface, so this code needs no knowledge of the concrete
    // class.
    for (auto& c : gameObject().components())
      if (dynamic_cast<MatchApi*>(c.get())) c->SetEnabled(true);
    return;
  }
  // At start the panel opens at once, without the grace time.
  ShowPanel();
  InternetConnection = false;
}

void CheckInternetConnection::OnAfterFrame() {
  platform::Engine& e = engine();
  const bool reachable = Reachable();
  sceneName = e.ActiveSceneName();
  const bool loading = sceneName == names::scene::Loading;
  if (reachable) {
    if (!loading) {
      ComptitiveModeCloseConnection = false;
      // This runs every frame, so the IsConnecting test keeps it from asking again during a
      // handshake.
      if (auto* link = e.FindComponent<SocketHandler>(names::object::socket);
          link && !link->IsOpen() && !link->IsConnecting())
        link->Connect();
    }
    InternetConnection = true;
    // One reachable frame restores the full grace time, so short drops do not add up: 3 seconds
    // offline, a frame online and 3 more offline open no panel.
    time = kGrace;
    return;
  }
  if (!loading) {
    // Closing waits for the link's threads to end, so it is requested only while there is
    // something to close.
    if (auto* link = e.FindComponent<SocketHandler>(names::object::socket);
        link && (link->IsOpen() || link->IsConnecting()))
      link->CloseConnection();
    ComptitiveModeCloseConnection = true;
  }
  time -= static_cast<float>(e.time().deltaTime);
  if (time < 0) ShowPanel();
  InternetConnection = false;
}

// Frames while the network is away and its panel has not shown yet; a network that comes
// back, and the link's own opening and closing, wake the loop by themselves.
double CheckInternetConnection::SecondsUntilFrameWork() const { return !Reachable() && time >= 0 ? 0 : kNoFrameWork; }

void CheckInternetConnection::ShowPanel() {
  platform::Engine& e = engine();
  sceneName = e.ActiveSceneName();
  if (sceneName == names::scene::Loading) {
    if (auto* c = e.FindComponent<NoConnectionPanel>(names::object::Canvas_Loading)) c->OpenUI_Panel_NoConnection();
  } else if (sceneName == names::scene::MainMenu) {
    if (auto* c = e.FindComponent<MainMenuMatchmaking>(names::object::Canvas_MainMenu)) c->OpenUI_Panel_NoConnection();
  } else if (sceneName == names::scene::Multiplayer) {
    if (auto* c = e.FindComponent<MatchScenePlay>(names::object::Canvas_Multiplayer)) c->OpenUI_Panel_NoConnection();
  } else if (sceneName == names::scene::Singleplayer) {
    if (auto* c = e.FindComponent<MatchScenePlay>(names::object::Canvas_Singleplayer)) c->OpenUI_Panel_NoConnection();
  }
}

void CheckInternetConnection::SetSceneLoading(bool shown) {
  platform::Engine& e = engine();
  sceneName = e.ActiveSceneName();
  // The loading scene has no branch, so overlay calls do nothing there.
  if (sceneName == names::scene::MainMenu) {
    if (auto* c = e.FindComponent<MainMenuMatchmaking>(names::object::Canvas_MainMenu)) c->ShowLoading(shown);
  } else if (sceneName == names::scene::Multiplayer) {
    if (auto* c = e.FindComponent<MatchScenePlay>(names::object::Canvas_Multiplayer)) c->ShowLoading(shown);
  } else if (sceneName == names::scene::Singleplayer) {
    if (auto* c = e.FindComponent<MatchScenePlay>(names::object::Canvas_Singleplayer)) c->ShowLoading(shown);
  }
}

void CheckInternetConnection::OpenLoading() { SetSceneLoading(true); }
void CheckInternetConnection::CloseLoading() { SetSceneLoading(false); }

}  // namespace wr::match
