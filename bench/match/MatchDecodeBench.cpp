// Decoding received match frames into the match-state record on one thread: the STOMP
// reading, the JSON reading through its text form and the record's lock, as the link's
// I/O thread does it for each message (without the debug log line).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "match/SocketHandler.h"
#include "support/ScriptedTransport.h"

namespace {

using namespace wr::match;
using namespace std::string_literals;

// Never open: the decoder's answers (none for these frames) go nowhere.
wr::testing::TransportScript closed;

std::unique_ptr<SocketHandler> MakeLink() {
  auto link = std::make_unique<SocketHandler>(LinkOptions{"bench:443"}, wr::testing::ScriptedTransports(closed));
  link->WithState([](MatchState& s) { s.username = "5f0c2a9e-61d4-4c1b-9a7e-3b2d8c4e1f70"; });
  return link;
}

const std::string kHeaders =
    "MESSAGE\ndestination:/user/5f0c2a9e-61d4-4c1b-9a7e-3b2d8c4e1f70/queue/match\n"
    "subscription:8d1e4f3a-0b6c-4d2e-9f7a-1c3b5e7d9f20\nmessage-id:t1c2d3-17\ncontent-type:application/json\n\n";

void BM_DecodeSubmitted(benchmark::State& state) {
  auto link = MakeLink();
  const std::string own = kHeaders + R"({"event":"submitted","me":true,"entity":[2,1,0,0,2]})" + "\0"s;
  const std::string rival = kHeaders + R"({"event":"submitted","me":false,"entity":[0,1,2,1,0]})" + "\0"s;
  std::size_t n = 0;
  for (auto _ : state) {
    link->Receive((n & 1) ? rival : own);
    if ((++n & 1023) == 0) link->ResetFlags();  // keep the rows from growing without end
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeSubmitted);

std::string Matrix() {
  std::string m = "[";
  for (int r = 0; r < 10; ++r) m += std::string(r ? "," : "") + "[0,1,2,1,0]";
  return m + "]";
}

void BM_DecodeProvideMatch(benchmark::State& state) {
  auto link = MakeLink();
  const std::string body =
      R"({"event":"provideMatch","match":{"id":"0a7d3c1e-5b2f-4e8a-9c6d-1f3e5a7b9c2d","matchType":1,)"
      R"("createdDate":"2024-05-07T10:00:00.1234567+03:30","players":[)"
      R"({"user":{"id":"5f0c2a9e-61d4-4c1b-9a7e-3b2d8c4e1f70","name":"بازیکن یک","tag":"3kq9z1","level":12,)"
      R"("loss":40,"win":61,"avatar":7},"matrix":)" +
      Matrix() +
      R"(},{"user":{"id":"9b8a7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d","name":"رقیب","tag":"1x2y3z","level":"9",)"
      R"("loss":"12","win":"30","avatar":"3"},"matrix":)" +
      Matrix() + "}]}}";
  const std::string frame = kHeaders + body + "\0"s;
  for (auto _ : state) link->Receive(frame);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeProvideMatch);

}  // namespace
