/*
 * Records that the player answered, sends high ratings to the store, then closes the prompt
 * through the menu's back step.
 */
#include "menu/RateSystem.h"

#include "menu/Canvas_Loading.h"
#include "menu/MainMenuHandler.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace wr::menu {

void RateSystem::RateBtn(int Value) {
  // Stored first, so a low rating or a failed launch also counts as answered.
  engine().preferences().SetInt(names::pref::Rate, 1);
  // A value of 3 stops before intent(); the web page is tried only when intent() returned false
  // and a host is set.
  if (Value >= 4 && !intent() && !StoreWebHost.empty())
    if (!engine().device().OpenAddress(Canvas_Loading::StorePageAddress(StoreWebHost)))
      platform::Log::Warn("neither the store app nor its web page could be opened");
  if (auto* menu = engine().FindComponent<MainMenuHandler>(names::object::Canvas_MainMenu)) menu->BackBtn();
}

bool RateSystem::intent() {
  platform::Intent edit;
  edit.action = "android.intent.action.EDIT";
  edit.data = "bazaar://details?id=com.quarnel.wordgame";
  edit.package = "com.farsitel.bazaar";
  return engine().device().SendIntent(edit);
}

}  // namespace wr::menu
