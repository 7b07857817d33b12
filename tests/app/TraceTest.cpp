/*
 * Runs a trace over a hand-built scene and compares all it printed with one expected string. Each
 * Observe call reports what differs from the call before, so the test changes the panels between
 * calls.
 */
#include "app/App.h"

#include <gtest/gtest.h>

#include <sstream>

#include "names/Names.h"
#include "support/EngineHarness.h"

namespace wr::app {
namespace {

using platform::GameObject;

TEST(Trace, TellsScenesAndPanelsButNotTheBusyOverlay) {
  testing::EngineHarness h;
  GameObject* panel = nullptr;
  GameObject* busy = nullptr;
  h.engine().RegisterScene(names::scene::MainMenu, [&](platform::Engine&, auto& roots) {
    auto root = std::make_unique<GameObject>(names::object::Canvas_MainMenu);
    GameObject& safe = root->AddChild(names::object::SafeArea);
    panel = &safe.AddChild(names::object::UI_Matchmaking);
    // Both start hidden, so the first Observe prints the scene line alone.
    panel->SetActive(false);
    busy = &safe.AddChild(names::object::UI_Loading);
    busy->SetActive(false);
    safe.AddChild(names::object::UI_Header);
    roots.push_back(std::move(root));
  });
  std::ostringstream out;
  Trace trace(out);
  h.LoadScene(names::scene::MainMenu);
  trace.Observe(h.engine());
  panel->SetActive(true);
  // Shown before the same Observe as the panel, so its absence from the output means it was left
  // out.
  busy->SetActive(true);
  trace.Observe(h.engine());
  trace.Observe(h.engine());  // nothing changed: nothing printed
  panel->SetActive(false);
  trace.Observe(h.engine());
  EXPECT_EQ(out.str(), "scene: MainMenu\npanel: UI_Matchmaking\npanel closed: UI_Matchmaking\n");
}

}  // namespace
}  // namespace wr::app
