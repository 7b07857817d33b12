// The match dispatcher's pass: a quiet frame (no flag raised) and a frame with a scored
// own row, on a link that never connects.

#include <benchmark/benchmark.h>

#include "match/WebsocktResposeAction.h"
#include "names/Names.h"
#include "support/EngineHarness.h"
#include "support/ScriptedTransport.h"

namespace {

struct Rig {
  wr::testing::TransportScript transport;  // outlives the engine's link
  wr::testing::EngineHarness h;
  wr::match::SocketHandler* link = nullptr;
  wr::match::WebsocktResposeAction* dispatcher = nullptr;
  Rig() {
    transport.acceptConnect = false;
    auto& s = h.engine().Instantiate(
        [this](wr::platform::GameObject& g) {
          wr::testing::AddScriptedLink(g, transport);
          g.AddComponent<wr::match::WebsocktResposeAction>();
        },
        wr::names::object::socket);
    link = s.GetComponent<wr::match::SocketHandler>();
    dispatcher = s.GetComponent<wr::match::WebsocktResposeAction>();
  }
};

void BM_QuietPass(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) rig.dispatcher->Pass();
}
BENCHMARK(BM_QuietPass);

void BM_PassWithAnOwnRow(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    rig.link->WithState([](wr::match::MatchState& s) {
      s.OwnResult = {2, 1, 0, 0, 2};
      s.OwnsubmittedFlag = true;
    });
    rig.dispatcher->Pass();  // no screens: the lookups run and find nothing
  }
}
BENCHMARK(BM_PassWithAnOwnRow);

}  // namespace
