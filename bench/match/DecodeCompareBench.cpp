// Side by side: the same received frames decoded by our match link (the STOMP reading and
// the events read into the match-state record) and by @stomp/stompjs's Parser plus
// JSON.parse in Node. Prints both rates and their ratio per frame kind.
//
//   bench_decode_vs_stompjs [ROUNDS] [SECONDS]
//
// Each side runs ROUNDS timed rounds of about SECONDS per frame kind; the median round
// counts. The Node side needs node and the pinned @stomp/stompjs that scripts/setup
// installs into node_modules/.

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
  const std::vector<Kind> kinds = {
      {"submitted", {wr::bench::OwnSubmitted(), wr::bench::RivalSubmitted()}, 5},
      {"provideMatch", {wr::bench::ProvideMatch()}, 3},
  };
  std::string tmpl = (fs::temp_directory_path() / "wr-bench-decode.XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  const fs::path dir = tmpl;

  const auto node = NodeRates(kinds, dir, rounds, seconds);
  std::error_code ec;
  fs::remove_all(dir, ec);
  std::printf("decode of one received frame, median of %d rounds of %.2f s, one thread each\n", rounds, seconds);
  std::printf("%-13s %14s %16s %8s  %s\n", "frame", "ours frames/s", "stompjs frames/s", "ratio", "goal");
  int status = 0;
  for (const Kind& kind : kinds) {
    const double ours = OurRate(kind, rounds, seconds);
    const auto it = node.find(kind.name);
    if (it == node.end() || it->second <= 0) {
      std::printf("%-13s %14.0f %16s\n", kind.name.c_str(), ours, "(node failed)");
      status = 1;
      continue;
    }
    const double ratio = ours / it->second;
    std::printf("%-13s %14.0f %16.0f %7.1fx  >= %.0fx %s\n", kind.name.c_str(), ours, it->second, ratio, kind.goal,
                ratio >= kind.goal ? "ok" : "UNDER");
  }
  return status;
}
