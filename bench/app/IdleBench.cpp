// What the game in a window costs when little happens: the real program on the display
// (Xvfb under ./wr bench), against the development server on loopback.
//
//   main menu at rest      CPU share of one core, and the frame loop's wake-ups a second
//   match at rest          the single-player scene with only its clock running: CPU share,
//                          and the main thread's time for one clock tick (a drawn frame)
//   one key press          the main thread's time for the frame that shows the letter, and
//                          for the press until the board is at rest again
//   typing                 a five-letter guess every 2 s: CPU share
//   and the resident memory of the game.
//
//   bench_idle [RUNS] [SECONDS]
//
// The automation driver boots the game, waits for each screen to settle, and prints the
// frames run and drawn and its main thread's CPU time at the start and the end of each
// span ("frames"); the process's CPU time and memory are read from /proc at those lines.
// A wake-up is a frame the loop ran that nothing asked for: the spans' own end (the
// driver's sleep ending) is not counted.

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

// Real words of the dictionary, so that each guess is scored.
const char* const kGuesses[] = {"پرنده", "مدرسه", "ستاره", "آسمان", "پاییز"};
constexpr double kGuessSeconds = 2.0;
constexpr double kLetterSeconds = 0.15;
constexpr double kMenuSettleSeconds = 8;

struct Sample {
  double cpuSeconds = 0;  // the whole process
  SteadyClock::time_point at;
  long long run = 0, drawn = 0;
  double mainCpuUs = 0;
  long rssKiB = 0;
};

// The difference of two samples.
struct Span {
  double seconds = 0;
  double cpuShare = 0;  // of one core, in percent
  long long run = 0, drawn = 0;
  double mainCpuUs = 0;
};

Span Between(const Sample& a, const Sample& b) {
  const double wall = std::chrono::duration<double>(b.at - a.at).count();
  return {wall, 100 * (b.cpuSeconds - a.cpuSeconds) / wall, b.run - a.run, b.drawn - a.drawn,
          b.mainCpuUs - a.mainCpuUs};
}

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

long RssKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// "ok frames run N drawn M main-cpu-us U"
std::optional<Sample> FramesOf(const std::string& line) {
  if (line.rfind("ok frames run ", 0) != 0) return std::nullopt;
  Sample s;
  if (std::sscanf(line.c_str(), "ok frames run %lld drawn %lld main-cpu-us %lf", &s.run, &s.drawn, &s.mainCpuUs) != 3)
    return std::nullopt;
  return s;
}

std::string Script(double seconds) {
  const std::string panel = "Canvas_MainMenu/SafeArea/";
  std::ostringstream s;
  auto span = [&](double length) { s << "frames\nsleep " << length << "\nframes\n"; };
  // A new player first sees the news panel; it is closed, so the menu itself stands still.
  s << "set-pref TotPas int 1\n"
       "wait-scene MainMenu 60\n"
       "wait-active "
    << panel << "UI_PanelNews 10\nback\nwait-active " << panel << "MainPanel 10\n";
  // The menu's start-up work done (the ad networks' first requests), only the match link's
  // keep-alive ping is due, every 6 s.
  s << "sleep " << kMenuSettleSeconds << "\n";
  span(seconds);  // 0: the main menu at rest
  s << "wait-tappable " << panel << "MainPanel/Button_Singleplayer 10\ntap " << panel
    << "MainPanel/Button_Singleplayer\nwait-scene Singleplayer 30\nsleep 3\n";
  span(seconds);  // 1: the match at rest
  // 2: the frame that reads a key and shows its letter; 3: the press until all rests.
  s << "frames\nkeytext ب\nframes\nsleep 1\nframes\nkey Backspace\nsleep 1\n";
  // 4: typing, a guess every 2 s.
  s << "frames\n";
  for (const char* word : kGuesses) {
    std::string letters = word;
    // One key per letter (a letter is one or two bytes here: UTF-8 lead byte and trail).
    for (std::size_t i = 0; i < letters.size();) {
      const std::size_t n = (static_cast<unsigned char>(letters[i]) & 0xE0) == 0xC0 ? 2 : 1;
      s << "keytext " << letters.substr(i, n) << "\nsleep " << kLetterSeconds << "\n";
      i += n;
    }
    s << "key Return\nsleep " << kGuessSeconds - 5 * kLetterSeconds << "\n";
  }
  s << "frames\nquit\n";
  return s.str();
}

// The samples of one run, in the order of the script's "frames" lines.
std::vector<Sample> RunOnce(const wr::app::EmbeddedServer& server, const fs::path& dir, double seconds) {
  std::ofstream(dir / "script.txt") << Script(seconds);
  std::ofstream(dir / "config.json") << "{}";
  wr::testing::ChildProcess game;
  if (!game.Start({WR_CLIENT_BIN, "--config", (dir / "config.json").string(), "--data", (dir / "data").string(),
                   "--server", server.baseAddress(), "--host", server.host(), "--ca", server.caFile(), "--script",
                   (dir / "script.txt").string()},
                  (dir / "stderr.txt").string()))
    return {};
  std::vector<Sample> samples;
  for (auto line = game.ReadLine(120s); line; line = game.ReadLine(120s)) {
    if (line->rfind("error", 0) == 0) {
      std::fprintf(stderr, "bench_idle: %s\n", line->c_str());
      return {};
    }
    if (auto sample = FramesOf(*line)) {
      const auto cpu = CpuSeconds(game.pid());
      if (!cpu) return {};
      sample->cpuSeconds = *cpu;
      sample->at = SteadyClock::now();
      sample->rssKiB = RssKiB(game.pid());
      samples.push_back(*sample);
    }
    if (*line == "ok quit") break;
  }
  game.Wait(20s);
  return samples;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const double seconds = argc > 2 ? std::max(2.0, std::atof(argv[2])) : 10;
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
  std::vector<double> menuCpu, menuWakes, matchCpu, tickUs, keyFrameUs, keyPressUs, typingCpu, rssMiB;
  for (int r = 0; r < runs; ++r) {
    const fs::path runDir = dir.p / ("run" + std::to_string(r));
    fs::create_directories(runDir);
    const auto s = RunOnce(server, runDir, seconds);
    if (s.size() < 9) {
      std::fprintf(stderr, "bench_idle: run %d did not finish (see %s)\n", r, (runDir / "stderr.txt").c_str());
      return 1;
    }
    const Span menu = Between(s[0], s[1]), match = Between(s[2], s[3]), key = Between(s[4], s[5]),
               press = Between(s[5], s[6]), typing = Between(s[7], s[8]);
    // The span's end is the driver's sleep ending: one frame asked for.
    const double wakes = static_cast<double>(std::max(0LL, menu.run - 1)) / menu.seconds;
    const double tick = match.drawn > 0 ? match.mainCpuUs / static_cast<double>(match.drawn) : 0;
    // The press until rest, less the clock's ticks in that second.
    const double pressCost = key.mainCpuUs + press.mainCpuUs - match.mainCpuUs / match.seconds * press.seconds;
    std::printf(
        "run %d: menu %.2f %% CPU, %.2f wake-ups/s, %lld frames drawn; match %.2f %% CPU, %lld frames drawn, %.0f us a "
        "tick; key frame %.0f us, the press %.0f us; typing %.2f %% CPU; RSS %.1f MiB\n",
        r, menu.cpuShare, wakes, menu.drawn, match.cpuShare, match.drawn, tick, key.mainCpuUs, pressCost,
        typing.cpuShare, static_cast<double>(s[8].rssKiB) / 1024);
    menuCpu.push_back(menu.cpuShare);
    menuWakes.push_back(wakes);
    matchCpu.push_back(match.cpuShare);
    tickUs.push_back(tick);
    keyFrameUs.push_back(key.mainCpuUs);
    keyPressUs.push_back(pressCost);
    typingCpu.push_back(typing.cpuShare);
    rssMiB.push_back(static_cast<double>(s[8].rssKiB) / 1024);
  }
  auto verdict = [](bool ok) { return ok ? "ok" : "OVER"; };
  std::printf("the game in a window on this display, medians of %d runs of %.0f s (CPU of its own process)\n", runs,
              seconds);
  std::printf(
      "main menu at rest: %.2f %% of one core, %.2f wake-ups a second (due there: the match link's keep-alive "
      "ping every 6 s and its answer; goal: none when nothing is due)\n",
      Median(menuCpu), Median(menuWakes));
  std::printf(
      "match at rest: %.2f %% of one core (goal <= 1 %%: %s); one clock tick %.0f us on the main thread "
      "(goal <= 1000 %s)\n",
      Median(matchCpu), verdict(Median(matchCpu) <= 1), Median(tickUs), verdict(Median(tickUs) <= 1000));
  std::printf(
      "one key press: %.0f us on the main thread for the frame that shows it (goal <= 1000 %s), %.0f us "
      "until the board rests\n",
      Median(keyFrameUs), verdict(Median(keyFrameUs) <= 1000), Median(keyPressUs));
  std::printf("typing a five-letter guess every %.0f s: %.2f %% of one core (goal <= 10 %%: %s)\n", kGuessSeconds,
              Median(typingCpu), verdict(Median(typingCpu) <= 10));
  std::printf("resident memory: %.1f MiB\n", Median(rssMiB));
  return 0;
}
