// Decoding received match frames into the match-state record on one thread: the STOMP
// reading, the JSON reading through its text form and the record's lock, as the link's
// I/O thread does it for each message (without the debug log line).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchLink.h"

namespace {

using wr::bench::MakeBenchLink;

void BM_DecodeSubmitted(benchmark::State& state) {
  auto link = MakeBenchLink();
  const std::string own = wr::bench::OwnSubmitted();
  const std::string rival = wr::bench::RivalSubmitted();
  std::size_t n = 0;
  for (auto _ : state) {
    link->Receive((n & 1) ? rival : own);
    if ((++n & 1023) == 0) link->ResetFlags();  // keep the rows from growing without end
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeSubmitted);

// The argument: rows a player.
void BM_DecodeProvideMatch(benchmark::State& state) {
  auto link = MakeBenchLink();
  const std::string frame = wr::bench::ProvideMatch(static_cast<int>(state.range(0)));
  for (auto _ : state) link->Receive(frame);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeProvideMatch)->Arg(0)->Arg(10)->Arg(30);

}  // namespace
