// Boot time: from the start of the wordrace process to the "MainMenu" scene being active,
// headless, against the development server on loopback, less the 1.2 s that the boot
// waits on purpose (1 s before the launch request, 0.2 s before the menu loads).
// Each run also counts the TCP connections it opened to the server by the time the menu
// shows (the HTTP requests share kept-alive ones; the match link has its own).
//
//   bench_boot [RUNS]
//
// Each run starts the real program. "fresh" runs begin with an empty data folder, so the
// boot registers a guest; "returning" runs keep the folder of an earlier run, so the
// stored token goes straight to the profile request.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ChildProcess.h"
#include "app/EmbeddedServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr double kImposedSeconds = 1.2;

struct Boot {
  double loading = -1;  // ms from spawning the program to its "scene: Loading" line
  double menu = -1;     // ... to its "scene: MainMenu" line; negative on failure
  int connections = 0;  // TCP connections the run opened to the server
};

// The client-side ports of the TCP connections to `port` on loopback, open or closed by
// the client (the kernel keeps those a while in TIME_WAIT).
std::set<unsigned> PortsTalkingTo(unsigned port) {
  std::set<unsigned> found;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote;
      if (!(fields >> slot >> local >> remote)) continue;
      const unsigned localPort = std::stoul(local.substr(local.rfind(':') + 1), nullptr, 16);
      const unsigned remotePort = std::stoul(remote.substr(remote.rfind(':') + 1), nullptr, 16);
      if (remotePort == port) found.insert(localPort);                     // the client's end
      if (localPort == port && remotePort != 0) found.insert(remotePort);  // the server's end
    }
  }
  return found;
}

unsigned PortOf(const std::string& host) { return static_cast<unsigned>(std::stoul(host.substr(host.rfind(':') + 1))); }

Boot BootOnce(const wr::app::EmbeddedServer& server, const fs::path& home, const fs::path& data) {
  Boot boot;
  const std::set<unsigned> before = PortsTalkingTo(PortOf(server.host()));
  wr::testing::ChildProcess client;
  const auto start = SteadyClock::now();
  if (!client.Start({WR_CLIENT_BIN, "--headless", "--config", (home / "config.json").string(), "--data", data.string(),
                     "--server", server.baseAddress(), "--host", server.host(), "--ca", server.caFile(), "--script",
                     (home / "script.txt").string()},
                    (home / "stderr.txt").string()))
    return boot;
  auto sinceStart = [&] { return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count(); };
  for (;;) {
    auto line = client.ReadLine(30s);
    if (!line) return boot;
    if (*line == "scene: Loading") boot.loading = sinceStart();
    if (*line == "scene: MainMenu") {
      boot.menu = sinceStart();
      // Counted while the client still holds them open: at exit they may end without a trace.
      for (unsigned p : PortsTalkingTo(PortOf(server.host())))
        if (!before.count(p)) ++boot.connections;
      client.Wait(10s);
      return boot;
    }
    if (line->rfind("error ", 0) == 0) {
      std::fprintf(stderr, "run failed: %s\n", line->c_str());
      return boot;
    }
  }
}

constexpr double kGoalOverMs = 20;  // at most this much over the imposed wait

void Report(const char* label, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double over = median - kImposedSeconds * 1000;
  std::printf(
      "%-9s runs %zu  median %.1f ms  min %.1f  max %.1f  over the imposed %.0f ms: %.1f ms (goal <= %.0f) %s\n", label,
      ms.size(), median, ms.front(), ms.back(), kImposedSeconds * 1000, over, kGoalOverMs,
      over <= kGoalOverMs ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  if (!fs::exists(WR_SERVER_BIN) || !fs::exists(WR_CLIENT_BIN)) {
    std::fprintf(stderr, "bench_boot: wordrace or wordrace-server is not built\n");
    return 1;
  }
  std::string tmpl = (fs::temp_directory_path() / "wr-bench-boot.XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::fprintf(stderr, "bench_boot: no temp folder\n");
    return 1;
  }
  struct Folder {
    fs::path p;
    ~Folder() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
    const fs::path& path() const { return p; }
  } dir{tmpl};
  wr::app::EmbeddedServer server;
  wr::app::EmbeddedServer::Options options;
  options.binary = WR_SERVER_BIN;
  options.dataDir = dir.path() / "server";
  if (!server.Start(options)) {
    std::fprintf(stderr, "bench_boot: the server did not start: %s\n", server.error().c_str());
    return 1;
  }
  const fs::path home = dir.path() / "client";
  fs::create_directories(home);
  std::ofstream(home / "config.json") << "{}";
  std::ofstream(home / "script.txt") << "set-pref TotPas int 1\nwait-scene MainMenu 30\nquit\n";

  std::vector<double> fresh, returning;
  for (int i = 0; i < runs; ++i) {
    const fs::path data = home / ("data" + std::to_string(i));
    const Boot first = BootOnce(server, home, data);
    const Boot again = BootOnce(server, home, data);
    if (first.menu < 0 || again.menu < 0) {
      std::fprintf(stderr, "bench_boot: run %d did not reach the main menu\n", i);
      return 1;
    }
    std::printf(
        "run %d: fresh %.1f ms (loading scene at %.1f, %d connections), returning %.1f ms (loading scene "
        "at %.1f, %d connections)\n",
        i, first.menu, first.loading, first.connections, again.menu, again.loading, again.connections);
    fresh.push_back(first.menu);
    returning.push_back(again.menu);
  }
  std::printf("boot to MainMenu, process start to the scene being active (headless, loopback TLS)\n");
  Report("fresh", fresh);
  Report("returning", returning);
  return 0;
}
