/*
 * Loads the main menu scene from a sequence that waits until the load is done.
 */
#include "menu/MatchScenePlaceholder.h"

#include "names/Names.h"
#include "platform/Engine.h"

namespace wr::menu {

void MatchScenePlaceholder::BackToMenu() {
  if (leaving_) return;
  // Not reset here, so repeated taps start one load.
  leaving_ = true;
  StartSequence(Leave());
}

platform::Sequence MatchScenePlaceholder::Leave() {
  auto load = engine().LoadSceneAsync(names::scene::MainMenu);
  co_await platform::WaitLoad(*load);
}

}  // namespace wr::menu
