#include "scenes/StartSceneBuilder.h"

#include "menu/SceneForward.h"
#include "names/Names.h"
#include "net/LoginDeepLink.h"
#include "scenes/AdNetworksBuilder.h"
#include "scenes/Scenes.h"
#include "scenes/TrackingServicesBuilder.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

void BuildStartScene(platform::Engine& engine, std::vector<std::unique_ptr<platform::GameObject>>& roots,
                     const SceneContext& context) {
  ui::GameObject& canvas = ui::Canvas(roots, names::object::Canvas_Start, ui::colors::Header);
  ui::GameObject& logo = ui::Image(canvas, "Logo", "logo");
  ui::Place(logo, {0.5f, 0.5f}, {0, 120}, {320, 320});
  canvas.AddComponent<menu::SceneForward>(names::scene::Loading);

  // The deep-link receiver lives for the whole run, from the first scene on; a link that
  // started the program waits in it until the main menu.
  if (!net::LoginDeepLink::Instance) {
    auto receiver = std::make_unique<platform::GameObject>(names::object::DeepLink);
    receiver->AddComponent<net::LoginDeepLink>();
    roots.push_back(std::move(receiver));
  }
  if (!engine.Find(names::object::AdNetworks)) roots.push_back(BuildAdNetworks(engine, context.ads));
  if (!engine.Find(names::object::TrackingServices))
    roots.push_back(BuildTrackingServices(context.tracking, context.trackingFile));
}

}  // namespace wr::scenes
