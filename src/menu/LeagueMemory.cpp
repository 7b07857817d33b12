#include "menu/LeagueMemory.h"

#include "menu/SwipMenu.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace wr::menu {

void LeagueMemory::Chosen(int league) { engine().preferences().SetInt(names::pref::ChosenLeague, league); }

void LeagueMemory::OnFirstShow() {
  const int league = engine().preferences().GetInt(names::pref::ChosenLeague);
  if (league <= 0 || league >= static_cast<int>(selector_.Leagues.size())) return;
  Invoke("RestoreLeague", kRestoreSeconds, [this, league] {
    // A player who has already moved the cards keeps their own choice.
    if (selector_.index != 0 || selector_.ChangeFlag) return;
    selector_.index = league;
    selector_.ChangeFlag = true;
  });
}

}  // namespace wr::menu
