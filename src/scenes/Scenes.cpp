#include "scenes/Scenes.h"

#include "platform/Engine.h"
#include "scenes/LoadingSceneBuilder.h"
#include "scenes/MainMenuSceneBuilder.h"
#include "scenes/MatchSceneBuilder.h"
#include "scenes/StartSceneBuilder.h"
#include "scenes/Templates.h"
#include "scenes/TutorialSceneBuilder.h"

namespace wr::scenes {

void RegisterAll(platform::Engine& engine, const SceneContext& context) {
  RegisterTemplates(engine, context);
  engine.RegisterScene(kStartScene, BuildStartScene);
  engine.RegisterScene(kLoadingScene,
                       [context](platform::Engine& e, auto& roots) { BuildLoadingScene(e, roots, context); });
  engine.RegisterScene(kTutorialScene, BuildTutorialScene);
  engine.RegisterScene(kMainMenuScene, BuildMainMenuScene);
  engine.RegisterScene(kMultiplayerScene, [](platform::Engine& e, auto& roots) { BuildMatchScene(e, roots, false); });
  engine.RegisterScene(kSingleplayerScene, [](platform::Engine& e, auto& roots) { BuildMatchScene(e, roots, true); });
}

}  // namespace wr::scenes
