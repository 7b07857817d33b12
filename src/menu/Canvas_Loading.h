#pragma once
// The loading scene controller, on "Canvas-Loading": decides between the tutorial and the
// normal boot, creates the long-lived "Gamemanager", and shows the boot's four blocking
// panels.
//
// The scene sets:
//   UI_Panel_NoConnection UI_Panel_GeneralError UI_Panel_Update UI_Panel_ServerDown
//   UI_Panel_SavedAccount                 the stored account cannot be opened
//   UI_SceneChange ExitAnim EnterAnim     overlays of the scene change
//   GameManager                           template name of the "Gamemanager" object
//   StoreWebHost                          the store's web address ("https://host"), a setting
//   initAnalytics                         optional: starts the analytics service

#include <functional>
#include <string>

#include "names/Names.h"
#include "net/NetSeams.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::menu {

class Canvas_Loading final : public platform::Component, public net::LoadingCanvasPanels {
public:
  platform::GameObject* UI_Panel_NoConnection = nullptr;
  platform::GameObject* UI_Panel_GeneralError = nullptr;
  platform::GameObject* UI_Panel_Update = nullptr;
  platform::GameObject* UI_Panel_ServerDown = nullptr;
  platform::GameObject* UI_Panel_SavedAccount = nullptr;
  platform::GameObject* UI_SceneChange = nullptr;
  platform::GameObject* ExitAnim = nullptr;
  platform::GameObject* EnterAnim = nullptr;
  std::string GameManager = names::object::Gamemanager;
  std::string StoreWebHost;
  std::function<void()> initAnalytics;

  void OpenTut();
  void OpenUI_Panel_NoConnection() override;
  void OpenUI_Panel_GeneralError() override;
  void OpenUI_Panel_Update() override;
  void OpenUI_Panel_ServerDown() override;
  void OpenUI_Panel_SavedAccount() override;
  // Reloads the boot with a fresh "Gamemanager" (and no match link), so the handshake
  // runs again.
  void ResetScene();
  // The saved account stays aside (the preference store keeps its sealed token) and the
  // boot starts over with no account: a new guest is registered.
  void NewGuest();
  void ChangeScene(const std::string& name);
  void UpdateBtn();
  void ExitGame();

  // The store page of the game on the configured web host.
  static std::string StorePageAddress(const std::string& webHost);

protected:
  void OnFirstShow() override;

private:
  platform::Sequence ChangeSceneSequence(std::string name);
  bool changing_ = false;
};

}  // namespace wr::menu
