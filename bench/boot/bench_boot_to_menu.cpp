// Time from process start to the "MainMenu" scene being active: the client is started
// headless against its embedded development server on loopback, with a fresh data folder
// and the tutorial flag set, and the trace line "scene: MainMenu" is awaited. The boot
// itself waits 1 s before the launch request and 0.2 s before loading the menu; the
// figure of interest is the time over those 1.2 s.
//
// usage: bench_boot_to_menu [runs] [path to wordrace]

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kImposedSeconds = 1.2;

struct Run {
  double toServerLine = 0;  // the embedded server is up
  double toMenu = 0;        // "scene: MainMenu"
};

std::optional<Run> BootOnce(const std::string& program) {
  char dirTemplate[] = "/tmp/wr-bench-boot.XXXXXX";
  if (!mkdtemp(dirTemplate)) return std::nullopt;
  const std::filesystem::path dir = dirTemplate;
  const std::string script = (dir / "script.txt").string();
  std::ofstream(script) << "set-pref TotPas int 1\nwait-scene MainMenu 30\nquit\n";

  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {program, "--headless", "--data", (dir / "data").string(), "--script", script};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return std::nullopt;
  }
  Run run;
  bool menu = false;
  std::string line;
  char buf[4096];
  for (ssize_t n; !menu && (n = read(out[0], buf, sizeof buf)) > 0;) {
    for (ssize_t i = 0; i < n && !menu; ++i) {
      if (buf[i] != '\n') {
        line += buf[i];
        continue;
      }
      const double t = std::chrono::duration<double>(Clock::now() - start).count();
      if (line.rfind("server:", 0) == 0) run.toServerLine = t;
      if (line == "scene: MainMenu") {
        run.toMenu = t;
        menu = true;
      }
      line.clear();
    }
  }
  if (!menu) kill(pid, SIGTERM);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::filesystem::remove_all(dir);
  if (!menu) return std::nullopt;
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
#ifdef WR_CLIENT_PROGRAM
  std::string program = argc > 2 ? argv[2] : WR_CLIENT_PROGRAM;
#else
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s runs path-to-wordrace\n", argv[0]);
    return 2;
  }
  std::string program = argv[2];
#endif
  std::vector<double> total, afterServer;
  for (int i = 0; i < runs; ++i) {
    auto run = BootOnce(program);
    if (!run) {
      std::fprintf(stderr, "run %d: the main menu was not reached\n", i + 1);
      return 1;
    }
    total.push_back(run->toMenu);
    afterServer.push_back(run->toMenu - run->toServerLine);
    std::printf("run %d: %.3f s to the main menu (%.3f s after the server was up)\n", i + 1, run->toMenu,
                run->toMenu - run->toServerLine);
  }
  std::printf("median over %d runs: %.3f s from process start, %.0f ms over the imposed %.1f s;"
              " %.0f ms over it counted from the server being up\n",
              runs, Median(total), (Median(total) - kImposedSeconds) * 1000, kImposedSeconds,
              (Median(afterServer) - kImposedSeconds) * 1000);
  return 0;
}
