/*
 * Hands the engine the object templates and then one builder callback per scene name. Callbacks
 * that need settings capture the context by value, so they don't depend on how long the caller
 * keeps its own copy.
 */
#include "scenes/Scenes.h"

#include "names/Names.h"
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
  engine.RegisterScene(names::scene::Start,
                       [context](platform::Engine& e, auto& roots) { BuildStartScene(e, roots, context); });
  engine.RegisterScene(names::scene::Loading,
                       [context](platform::Engine& e, auto& roots) { BuildLoadingScene(e, roots, context); });
  engine.RegisterScene(names::scene::Tutorial, BuildTutorialScene);
  engine.RegisterScene(names::scene::MainMenu,
                       [context](platform::Engine& e, auto& roots) { BuildMainMenuScene(e, roots, context); });
  // Both match scenes share one builder; the last argument tells them apart, false for Multiplayer
  // and true for Singleplayer. Swapping the two would build each under the wrong name.
  engine.RegisterScene(names::scene::Multiplayer,
                       [](platform::Engine& e, auto& roots) { BuildMatchScene(e, roots, false); });
  engine.RegisterScene(names::scene::Singleplayer,
                       [](platform::Engine& e, auto& roots) { BuildMatchScene(e, roots, true); });
}

}  // namespace wr::scenes
