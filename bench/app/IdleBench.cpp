// Idle cost of the game in a window: the real program on the display (Xvfb under
// ./wr bench), against the development server on loopback, standing still in the main
// menu, then (with --match) in the single-player scene with only its clock running.
// Prints the CPU share of one core that the game's process used over the measured span
// and the frames it drew then.
//
//   bench_idle [RUNS] [SECONDS] [--match]
//
// The automation driver boots the game, waits for the screen to settle, and prints the
// frame counts at the start and the end of the span; the process's CPU time is read
// from /proc at those two lines.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ChildProcess.h"
#include "app/EmbeddedServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

namespace {

struct Sample {
  double cpuSeconds = 0;
  SteadyClock::time_point at;
  long long drawn = 0;
};

struct Span {
  double cpuShare = 0;  // of one core, in percent
  long long drawn = 0;
  double seconds = 0;
};

// User and system time of a process so far.
std::optional<double> CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');  // the command name may hold blanks
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// "ok frames run N drawn M" -> M
std::optional<long long> DrawnOf(const std::string& line) {
  const auto at = line.find(" drawn ");
  if (line.rfind("ok frames", 0) != 0 || at == std::string::npos) return std::nullopt;
  return std::atoll(line.c_str() + at + 7);
}

// The spans measured in one run: the main menu, then the match scene when asked.
std::vector<Span> RunOnce(const wr::app::EmbeddedServer& server, const fs::path& dir, double seconds, bool match) {
  const fs::path script = dir / "script.txt";
  {
    std::ofstream s(script);
    // A new player first sees the news panel; it is closed, so the menu itself stands still.
    s << "set-pref TotPas int 1\n"
         "wait-scene MainMenu 60\n"
         "wait-active Canvas_MainMenu/SafeArea/UI_PanelNews 10\n"
         "back\n"
         "wait-active Canvas_MainMenu/SafeArea/MainPanel 10\n"
         "sleep 2\n"
         "frames\n"
      << "sleep " << seconds << "\n"
      << "frames\n";
    if (match)
      s << "tap Canvas_MainMenu/SafeArea/MainPanel/Button_Singleplayer\n"
           "wait-scene Singleplayer 30\n"
           "sleep 3\n"
           "frames\n"
        << "sleep " << seconds << "\n"
        << "frames\n";
    s << "quit\n";
  }
  std::ofstream(dir / "config.json") << "{}";
  wr::testing::ChildProcess game;
  if (!game.Start(
          {WR_CLIENT_BIN, "--config", (dir / "config.json").string(), "--data", (dir / "data").string(), "--server",
           server.baseAddress(), "--host", server.host(), "--ca", server.caFile(), "--script", script.string()},
          (dir / "stderr.txt").string()))
    return {};
  std::vector<Sample> samples;
  for (auto line = game.ReadLine(120s); line; line = game.ReadLine(120s)) {
    if (line->rfind("error", 0) == 0) {
      std::fprintf(stderr, "bench_idle: %s\n", line->c_str());
      return {};
    }
    if (auto drawn = DrawnOf(*line)) {
      const auto cpu = CpuSeconds(game.pid());
      if (!cpu) return {};
      samples.push_back({*cpu, SteadyClock::now(), *drawn});
    }
    if (*line == "ok quit") break;
  }
  game.Wait(20s);
  std::vector<Span> spans;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    const Sample& a = samples[i];
    const Sample& b = samples[i + 1];
    const double wall = std::chrono::duration<double>(b.at - a.at).count();
    spans.push_back({100 * (b.cpuSeconds - a.cpuSeconds) / wall, b.drawn - a.drawn, wall});
  }
  return spans;
}

void Report(const char* label, std::vector<Span> spans, double goal, bool needsNoFrames) {
  if (spans.empty()) return;
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.cpuShare < b.cpuShare; });
  const Span& median = spans[spans.size() / 2];
  long long maxDrawn = 0;
  for (const Span& s : spans) maxDrawn = std::max(maxDrawn, s.drawn);
  const bool ok = median.cpuShare <= goal && (!needsNoFrames || maxDrawn == 0);
  std::printf(
      "%-12s runs %zu  CPU %.2f %% of one core over %.1f s (median; min %.2f, max %.2f)  frames drawn %lld "
      "(most in a run %lld)  goal <= %.0f %%%s %s\n",
      label, spans.size(), median.cpuShare, median.seconds, spans.front().cpuShare, spans.back().cpuShare, median.drawn,
      maxDrawn, goal, needsNoFrames ? ", 0 frames" : "", ok ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  double seconds = 10;
  bool match = false;
  std::vector<std::string> numbers;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--match") == 0)
      match = true;
    else
      numbers.push_back(argv[i]);
  }
  if (!numbers.empty()) runs = std::max(1, std::atoi(numbers[0].c_str()));
  if (numbers.size() > 1) seconds = std::max(1.0, std::atof(numbers[1].c_str()));
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "bench_idle needs a display: run it through tests/render/with-xvfb.sh\n");
    return 2;
  }
  if (!fs::exists(WR_SERVER_BIN) || !fs::exists(WR_CLIENT_BIN)) {
    std::fprintf(stderr, "bench_idle: wordrace or wordrace-server is not built\n");
    return 1;
  }
  std::string tmpl = (fs::temp_directory_path() / "wr-bench-idle.XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  struct Folder {
    fs::path p;
    ~Folder() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  } dir{tmpl};
  // A socket of its own for the single running game, whatever else runs on this machine.
  const fs::path runtime = dir.p / "run";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  wr::app::EmbeddedServer server;
  wr::app::EmbeddedServer::Options options;
  options.binary = WR_SERVER_BIN;
  options.dataDir = dir.p / "server";
  if (!server.Start(options)) {
    std::fprintf(stderr, "bench_idle: the server did not start: %s\n", server.error().c_str());
    return 1;
  }
  std::vector<Span> menu, scene;
  for (int r = 0; r < runs; ++r) {
    const fs::path runDir = dir.p / ("run" + std::to_string(r));
    fs::create_directories(runDir);
    const auto spans = RunOnce(server, runDir, seconds, match);
    if (spans.size() < (match ? 2u : 1u)) {
      std::fprintf(stderr, "bench_idle: run %d did not finish\n", r);
      return 1;
    }
    std::printf("run %d: main menu %.2f %% CPU, %lld frames drawn", r, spans[0].cpuShare, spans[0].drawn);
    if (match) std::printf("; single-player scene %.2f %% CPU, %lld frames drawn", spans[1].cpuShare, spans[1].drawn);
    std::printf("\n");
    menu.push_back(spans[0]);
    if (match) scene.push_back(spans[1]);
  }
  std::printf("the game in a window on this display, standing still (CPU of its own process)\n");
  Report("main menu", menu, 3, true);
  Report("match scene", scene, 15, false);
  return 0;
}
