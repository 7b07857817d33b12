#include "menu/Canvas_Loading.h"

#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace wr::menu {

namespace {
void Show(platform::GameObject* o) {
  if (o) o->SetActive(true);
}
}  // namespace

void Canvas_Loading::OnFirstShow() {
  platform::Engine& e = engine();
  if (initAnalytics) initAnalytics();
  e.screen().targetFrameRate = 300;
  if (!e.preferences().HasKey(names::pref::TutorialPassed)) {
    OpenTut();
    return;
  }
  if (!e.Find(names::object::Gamemanager)) {
    platform::GameObject& gm = e.Instantiate(GameManager, names::object::Gamemanager);
    e.DontDestroyOnLoad(gm);
  }
}

void Canvas_Loading::OpenTut() { ChangeScene(names::scene::Tutorial); }
void Canvas_Loading::OpenUI_Panel_NoConnection() { Show(UI_Panel_NoConnection); }
void Canvas_Loading::OpenUI_Panel_GeneralError() { Show(UI_Panel_GeneralError); }
void Canvas_Loading::OpenUI_Panel_Update() { Show(UI_Panel_Update); }
void Canvas_Loading::OpenUI_Panel_ServerDown() { Show(UI_Panel_ServerDown); }
void Canvas_Loading::OpenUI_Panel_SavedAccount() { Show(UI_Panel_SavedAccount); }
void Canvas_Loading::ResetScene() {
  // The handshake runs only when a game manager starts, so a retry that kept the one that
  // failed would reload into a scene where nothing happens: start from a fresh one.
  if (changing_) return;
  platform::Engine& e = engine();
  for (const char* name : {names::object::Gamemanager, names::object::socket})
    while (platform::GameObject* o = e.Find(name)) e.Destroy(o);
  ChangeScene(names::scene::Loading);
}
void Canvas_Loading::NewGuest() {
  if (changing_) return;
  engine().preferences().SetAsideUnreadable();
  ResetScene();
}
void Canvas_Loading::ExitGame() { engine().Quit(); }

void Canvas_Loading::ChangeScene(const std::string& name) {
  // A retry pressed twice must not queue two loads.
  if (changing_) return;
  changing_ = true;
  StartSequence(ChangeSceneSequence(name));
}

platform::Sequence Canvas_Loading::ChangeSceneSequence(std::string name) {
  Show(UI_SceneChange);
  Show(ExitAnim);
  co_await platform::WaitRealSeconds(1.0);
  auto load = engine().LoadSceneAsync(name);
  co_await platform::WaitLoad(*load);
}

std::string Canvas_Loading::StorePageAddress(const std::string& webHost) {
  std::string host = webHost;
  while (!host.empty() && (host.back() == '/' || host.back() == ' ')) host.pop_back();
  while (!host.empty() && host.front() == ' ') host.erase(host.begin());
  if (host.empty()) return {};
  if (host.find("://") == std::string::npos) host = "https://" + host;
  return host + "/app/com.quarnel.wordgame";
}

void Canvas_Loading::UpdateBtn() {
  const std::string address = StorePageAddress(StoreWebHost);
  // The device bridge opens only http and https addresses, without a shell.
  if (address.empty() || !engine().device().OpenAddress(address))
    platform::Log::Warn("the store page could not be opened");
}

}  // namespace wr::menu
