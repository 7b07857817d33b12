#include "menu/SceneForward.h"

#include "platform/Engine.h"

namespace wr::menu {

void SceneForward::OnFirstShow() {
  // The game's frame rate from the first scene on, so the hand-over is not paced at a
  // default rate.
  engine().screen().targetFrameRate = 300;
  engine().LoadSceneAsync(target_);
}

}  // namespace wr::menu
