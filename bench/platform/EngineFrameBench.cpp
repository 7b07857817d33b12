// One engine frame with 2,000 objects and 500 components whose hooks do nothing.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "support/EngineHarness.h"

using namespace wr::platform;

namespace {

struct Idle : Component {
  void OnFrame() override {}
  void OnAfterFrame() override {}
};

void EngineFrame(benchmark::State& state) {
  wr::testing::EngineHarness h;
  Engine& engine = h.engine();

  // 20 canvases of 100 objects each (two levels deep); every fourth object has a component.
  int made = 0;
  for (int canvas = 0; canvas < 20; ++canvas) {
    engine.Instantiate(
        [&](GameObject& root) {
          for (int panel = 0; panel < 9; ++panel) {
            GameObject& p = root.AddChild("panel" + std::to_string(panel));
            for (int item = 0; item < 10; ++item) {
              GameObject& o = p.AddChild("item" + std::to_string(item));
              if (made++ % 4 == 0) o.AddComponent<Idle>();
            }
          }
        },
        "canvas" + std::to_string(canvas));
  }
  // 20 roots + 180 panels + 1,800 items = 2,000 objects with 450 components; 50 more on roots.
  for (int i = 0; i < 50; ++i) engine.Instantiate([](GameObject& o) { o.AddComponent<Idle>(); }, "extra");
  state.counters["components"] = 500;

  for (auto _ : state) h.Frame(1.0 / 300);
}

}  // namespace

BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
