// Side by side: the same received frames decoded by our match link (the STOMP reading and
// the events read into the match-state record) and by @stomp/stompjs's Parser plus
// JSON.parse in Node. Prints both rates and their ratio per frame kind.
//
//   bench_decode_vs_stompjs [ROUNDS] [SECONDS]
//
// The sides take turns: each round times about SECONDS per frame kind on each side; the
// medians of the rounds count, the ratio being the median of the rounds' own ratios. The Node side needs node and the
// pinned @stomp/stompjs that scripts/setup installs into node_modules/.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchLink.h"

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

namespace {

struct Kind {
  std::string name;
  std::vector<std::string> frames;  // received in turn
  double goal;                      // the ratio we aim at
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Frames per second through one link, the median of `rounds` rounds.
double OurRate(const Kind& kind, int rounds, double seconds) {
  auto link = wr::bench::MakeBenchLink();
  std::vector<double> rates;
  for (int r = 0; r <= rounds; ++r) {  // round 0 warms up
    std::size_t n = 0;
    const auto start = SteadyClock::now();
    double elapsed = 0;
    while (elapsed < seconds) {
      for (int i = 0; i < 1000; ++i, ++n) {
        link->Receive(kind.frames[n % kind.frames.size()]);
        if ((n & 1023) == 1023) link->ResetFlags();  // keep the rows from growing without end
      }
      elapsed = std::chrono::duration<double>(SteadyClock::now() - start).count();
    }
    if (r > 0) rates.push_back(static_cast<double>(n) / elapsed);
  }
  return Median(rates);
}

// NAME -> frames per second from the Node side; empty when it cannot run.
std::map<std::string, double> NodeRates(const std::vector<Kind>& kinds, const fs::path& dir, int rounds,
                                        double seconds) {
  std::string command = "cd '" WR_SOURCE_DIR "' && node bench/match/stompjs-decode.mjs " + std::to_string(rounds) +
                        " " + std::to_string(seconds);
  for (const Kind& kind : kinds) {
    // One file per kind: Node reads the first frame of it, as the own row for "submitted".
    const fs::path file = dir / (kind.name + ".frame");
    std::ofstream(file, std::ios::binary) << kind.frames.front();
    command += " " + kind.name + "=" + file.string();
  }
  std::map<std::string, double> rates;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return rates;
  char name[64];
  double rate = 0;
  while (std::fscanf(out, "%63s %lf", name, &rate) == 2) rates[name] = rate;
  pclose(out);
  return rates;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const double seconds = argc > 2 ? std::max(0.05, std::atof(argv[2])) : 0.5;
  if (!fs::exists(fs::path(WR_SOURCE_DIR) / "node_modules/@stomp/stompjs/package.json")) {
    std::fprintf(stderr, "bench_decode_vs_stompjs: @stomp/stompjs is not installed (scripts/setup installs it)\n");
    return 1;
  }
  // A record's fixed cost shows in "submitted"; what each row costs, as the rows grow
  // from ten a player to thirty.
  const std::vector<Kind> kinds = {
      {"submitted", {wr::bench::OwnSubmitted(), wr::bench::RivalSubmitted()}, 10},
      {"provideMatch", {wr::bench::ProvideMatch()}, 6},
      {"provideMatch30", {wr::bench::ProvideMatch(30)}, 6},
  };
  std::string tmpl = (fs::temp_directory_path() / "wr-bench-decode.XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  const fs::path dir = tmpl;

  // The two sides take turns, round by round, so that a change in the machine's load
  // falls on both; the ratio is the median of the rounds' ratios.
  std::map<std::string, std::vector<double>> ours, theirs, ratios;
  bool nodeRan = true;
  for (int r = 0; r < rounds && nodeRan; ++r) {
    const auto node = NodeRates(kinds, dir, 1, seconds);
    for (const Kind& kind : kinds) {
      const auto it = node.find(kind.name);
      if (it == node.end() || it->second <= 0) {
        nodeRan = false;
        break;
      }
      const double rate = OurRate(kind, 1, seconds);
      ours[kind.name].push_back(rate);
      theirs[kind.name].push_back(it->second);
      ratios[kind.name].push_back(rate / it->second);
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (!nodeRan) {
    std::fprintf(stderr, "bench_decode_vs_stompjs: the Node side did not run\n");
    return 1;
  }
  std::printf("decode of one received frame, %d rounds of %.2f s taking turns, one thread each (medians)\n", rounds,
              seconds);
  std::printf("%-15s %14s %16s %8s  %s\n", "frame", "ours frames/s", "stompjs frames/s", "ratio", "goal");
  for (const Kind& kind : kinds) {
    const double ratio = Median(ratios[kind.name]);
    std::printf("%-15s %14.0f %16.0f %7.1fx  >= %.0fx %s\n", kind.name.c_str(), Median(ours[kind.name]),
                Median(theirs[kind.name]), ratio, kind.goal, ratio >= kind.goal ? "ok" : "UNDER");
  }
  return 0;
}
