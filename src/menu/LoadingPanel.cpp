#include "menu/LoadingPanel.h"

#include "match/MatchScreens.h"
#include "platform/Engine.h"

namespace wr::menu {

void LoadingPanel::OnShow() {
  flag = true;
  time = kTimeout;
}

void LoadingPanel::OnFrame() {
  if (!flag) return;
  time -= static_cast<float>(engine().time().deltaTime);
  if (time <= 0) CheckScene();
}

void LoadingPanel::CheckScene() {
  platform::Engine& e = engine();
  sceneName = e.ActiveSceneName();
  if (sceneName == "Loading") {
    if (auto* c = e.FindComponent<match::LoadingScreen>("Canvas-Loading")) c->OpenUI_Panel_NoConnection();
  } else if (sceneName == "MainMenu") {
    if (auto* c = e.FindComponent<match::MainMenuScreen>("Canvas_MainMenu")) c->OpenUI_Panel_NoConnection();
  } else if (sceneName == "Multiplayer") {
    if (auto* c = e.FindComponent<match::MatchCanvasScreen>("Canvas_Multiplayer")) c->OpenUI_Panel_NoConnection();
  } else if (sceneName == "Singleplayer") {
    if (auto* c = e.FindComponent<match::MatchCanvasScreen>("Canvas_Singleplayer")) c->OpenUI_Panel_NoConnection();
  }
}

}  // namespace wr::menu
