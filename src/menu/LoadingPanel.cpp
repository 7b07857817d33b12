#include "menu/LoadingPanel.h"

#include "match/MatchSeams.h"
#include "names/Names.h"
#include "platform/Engine.h"

namespace wr::menu {

void LoadingPanel::OnShow() {
  flag = true;
  time = kTimeout;
}

void LoadingPanel::OnFrame() {
  if (!flag) return;
  time -= static_cast<float>(engine().time().deltaTime);
  // The time stays at or below zero after it runs out, so a canvas that could not open its panel
  // on this frame is asked again on the next.
  if (time <= 0) CheckScene();
}

// Work while its count runs.
double LoadingPanel::SecondsUntilFrameWork() const { return flag ? 0 : kNoFrameWork; }

void LoadingPanel::CheckScene() {
  platform::Engine& e = engine();
  sceneName = e.ActiveSceneName();
  if (e.device().NetworkReachability() != platform::Reachability::NotReachable) {
    if (auto* api = e.FindComponent<match::MatchApi>(names::object::Gamemanager)) {
      api->OpenErrorconnection();
      return;
    }
  }
  if (sceneName == names::scene::Loading) {
    if (auto* c = e.FindComponent<match::NoConnectionPanel>(names::object::Canvas_Loading))
      c->OpenUI_Panel_NoConnection();
  } else if (sceneName == names::scene::MainMenu) {
    if (auto* c = e.FindComponent<match::MainMenuMatchmaking>(names::object::Canvas_MainMenu))
      c->OpenUI_Panel_NoConnection();
  } else if (sceneName == names::scene::Multiplayer) {
    if (auto* c = e.FindComponent<match::MatchScenePlay>(names::object::Canvas_Multiplayer))
      c->OpenUI_Panel_NoConnection();
  } else if (sceneName == names::scene::Singleplayer) {
    if (auto* c = e.FindComponent<match::MatchScenePlay>(names::object::Canvas_Singleplayer))
      c->OpenUI_Panel_NoConnection();
  }
}

}  // namespace wr::menu
