// The development server that wordrace starts for itself stops when wordrace is killed
// outright (SIGKILL gives it no chance to stop the server): the server sees the end of
// its standard input and takes its normal stop path, exiting 0.
//
// This test program makes itself a child subreaper, so the orphaned server becomes its
// child and its exit status can be read.

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/ChildProcess.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

namespace wr::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The pids of the running children of `parent`, from each /proc/<pid>/stat.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // "pid (comm) state ppid ...": the command name may hold spaces and parentheses.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    pid_t ppid = 0;
    if (rest >> state >> ppid && ppid == parent && state != 'Z') found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

// The exit status of child `pid` once it ends within `timeout`; -1 when it is still
// running (it is then killed and reaped).
int WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
  int status = 0;
  pid_t r = 0;
  const bool ended = wr::testing::Eventually(
      [&] {
        r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno != EINTR);
      },
      timeout, [] { std::this_thread::sleep_for(10ms); });
  if (ended) return r == pid ? (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) : -2;
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  return -1;
}

TEST(OrphanServer, StopsWhenTheClientIsKilled) {
  if (!fs::exists(WR_SERVER_BIN)) GTEST_SKIP() << "no wordrace-server at " << WR_SERVER_BIN;
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  ASSERT_EQ(setenv("WORDRACE_SERVER_BIN", WR_SERVER_BIN, 1), 0);

  testing::TempDir dir("wr-orphan");
  std::ofstream(dir.path() / "script.txt") << "sleep 60\nquit\n";
  std::ofstream(dir.path() / "config.json") << "{}";
  wr::testing::ChildProcess client;
  // No --server: wordrace starts its own.
  ASSERT_TRUE(client.Start({WR_CLIENT_BIN, "--headless", "--config", (dir.path() / "config.json").string(), "--data",
                            (dir.path() / "data").string(), "--script", (dir.path() / "script.txt").string()},
                           (dir.path() / "stderr.txt").string()));
  bool announced = false;
  while (auto line = client.ReadLine(30s)) {
    if (line->rfind("server: ", 0) == 0 && line->find("(embedded)") != std::string::npos) {
      announced = true;
      break;
    }
  }
  ASSERT_TRUE(announced) << "wordrace did not start its server\n" << client.output();

  const std::vector<pid_t> children = ChildrenOf(client.pid());
  ASSERT_EQ(children.size(), 1u) << "wordrace should have exactly one child, its server";
  const pid_t server = children[0];

  client.Kill();  // SIGKILL, then reaped
  EXPECT_EQ(WaitExit(server, 5s), 0) << "the orphaned server should stop cleanly within the time-out";

  std::ifstream log(dir.path() / "data" / "server" / "server.log");
  const std::string errors((std::istreambuf_iterator<char>(log)), {});
  EXPECT_EQ(errors.find("wordrace-server:"), std::string::npos) << errors;
}

}  // namespace
}  // namespace wr::app
