#include "scenes/StartSceneBuilder.h"

#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

void SceneForward::OnFirstShow() { engine().LoadSceneAsync(target_); }

void BuildStartScene(platform::Engine&, std::vector<std::unique_ptr<platform::GameObject>>& roots) {
  ui::GameObject& canvas = ui::Canvas(roots, "Canvas-Start", ui::colors::Header);
  ui::GameObject& logo = ui::Image(canvas, "Logo", "logo");
  ui::Place(logo, {0.5f, 0.5f}, {0, 120}, {320, 320});
  canvas.AddComponent<SceneForward>(kLoadingScene);
}

}  // namespace wr::scenes
