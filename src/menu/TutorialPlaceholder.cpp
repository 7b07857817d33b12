/*
 * Finish stores the passed mark first and then starts Leave, a sequence that waits for the scene
 * load.
 */
#include "menu/TutorialPlaceholder.h"

#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace wr::menu {

void TutorialPlaceholder::Finish() {
  if (leaving_) return;
  // Not reset here, so a repeated call starts no second load.
  leaving_ = true;
  engine().preferences().SetInt(names::pref::TutorialPassed, 1);
  StartSequence(Leave());
}

platform::Sequence TutorialPlaceholder::Leave() {
  auto load = engine().LoadSceneAsync(names::scene::Loading);
  co_await platform::WaitLoad(*load);
}

}  // namespace wr::menu
