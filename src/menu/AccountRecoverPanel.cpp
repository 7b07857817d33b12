/*
 * Swaps the stored account token for the one given to setInfo and restarts the client, so setInfo
 * has to run before OkBtn for the account to change.
 */
#include "menu/AccountRecoverPanel.h"

#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace wr::menu {

void AccountRecoverPanel::setInfo(const std::string& token, const std::string& Name, const std::string& level) {
  Token = token;
  platform::Log::AddSecret(token);
  if (RtlTextName && RtlTextName->text) RtlTextName->text->text = Name;
  if (Level && Level->text) Level->text->text = level;
}

void AccountRecoverPanel::OkBtn() {
  platform::Engine& e = engine();
  // Without a candidate account there is nothing to adopt; the stored token stays.
  if (!Token.empty())
    e.preferences().SetString(names::pref::Token, Token);
  else
    platform::Log::Warn("account recovery confirmed without an account: token kept");
  // The game manager outlives scene changes, and the loading scene makes a new one only when none
  // is found; left alive, it would carry the old account's state through the restart.
  if (platform::GameObject* gm = e.Find(names::object::Gamemanager)) e.Destroy(gm);
  e.LoadSceneAsync(names::scene::Start);
}

void AccountRecoverPanel::NoThanks() { sceneName = engine().ActiveSceneName(); }

}  // namespace wr::menu
