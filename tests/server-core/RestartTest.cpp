// The server as a child process: its first start makes the CA and certificate, a SIGKILL
// right after writes loses none of them, a restart keeps the CA, nothing is applied
// twice, SIGTERM stops it cleanly, and with --exit-with-stdin so does the end of its
// standard input. Out of file descriptors, or flooded with one token's sessions, it still
// serves a client.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

#include "TestSupport.h"

extern char** environ;

namespace wrs::test {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class ServerProcess {
public:
  // With `exitWithStdin` its standard input is a pipe held here (see CloseStdin).
  explicit ServerProcess(const std::filesystem::path& data, bool exitWithStdin = false,
                         std::vector<std::string> extraArgs = {}) {
    const char* bin = std::getenv("WR_BINARY_DIR");
    std::string exe = std::string(bin ? bin : ".") + "/server/wordrace-server";
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    int inFds[2] = {-1, -1};
    if (exitWithStdin) {
      if (pipe2(inFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
      posix_spawn_file_actions_adddup2(&actions, inFds[0], STDIN_FILENO);
    }
    std::string dataArg = data.string();
    std::vector<char*> argv = {exe.data(), const_cast<char*>("--port"), const_cast<char*>("0"),
                               const_cast<char*>("--data"), dataArg.data()};
    if (exitWithStdin) argv.push_back(const_cast<char*>("--exit-with-stdin"));
    for (auto& a : extraArgs) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      throw std::runtime_error("spawn " + exe);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (exitWithStdin) {
      close(inFds[0]);
      in_ = inFds[1];
    }
    out_ = fds[0];
    // Wait (bounded) for the two start-up lines.
    std::string text;
    std::smatch m;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::regex_search(text, m, std::regex(R"(listening on 127\.0\.0\.1:(\d+)\n)"))) {
      pollfd p{out_, POLLIN, 0};
      if (std::chrono::steady_clock::now() > deadline || poll(&p, 1, 200) < 0) break;
      if (!(p.revents & (POLLIN | POLLHUP))) continue;
      char buf[256];
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    if (m.size() > 1) port = static_cast<unsigned short>(std::stoi(m[1]));
    if (std::regex_search(text, m, std::regex(R"(ca: (.+)\n)"))) caFile = m[1].str();
  }

  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    CloseStdin();
  }

  bool WriteStdin(const std::string& text) {
    return in_ >= 0 && write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  void CloseStdin() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  // What it writes after its start-up lines, up to the end of its output (bounded).
  std::string RestOfOutput() {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 200) < 0) break;
      if (!(p.revents & (POLLIN | POLLHUP))) continue;
      char buf[256];
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
  }

  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Sends SIGTERM and returns the exit status, or -1 when it does not end in time.
  int Terminate() {
    kill(pid_, SIGTERM);
    return WaitExit();
  }

  // The exit status, or -1 when it does not end in time.
  int WaitExit() {
    int status = 0;
    if (!wr::testing::Eventually([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, std::chrono::seconds(10),
                                 [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }))
      return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  pid_t pid() const { return pid_; }

  unsigned short port = 0;
  std::string caFile;

private:
  pid_t pid_ = -1;
  int out_ = -1;
  int in_ = -1;
};

TEST(ServerRestart, WritesSurviveSigkillAndApplyOnce) {
  TempDir dir;
  std::string token, caPem;
  {
    ServerProcess server(dir.path());
    ASSERT_NE(server.port, 0) << "the server did not report its port";
    ASSERT_EQ(std::filesystem::path(server.caFile), std::filesystem::absolute(dir.path() / "ca.pem"));
    struct stat st {};
    ASSERT_EQ(stat((dir.path() / "server.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    caPem = ReadAll(server.caFile);

    HttpsClient c(server.port, server.caFile);
    token = c.Register();
    ASSERT_EQ(c.Post("/api/account", R"({"name":"Kill"})", token).status, 200);
    ASSERT_EQ(c.Post("/api/assets/unlock?assetId=3", "{}", token).status, 200);
    ASSERT_EQ(c.Post("/api/assets/unlock?assetId=4", "{}", token).status, 200);
    ASSERT_EQ(c.Post("/api/account", R"({"avatar":4})", token).status, 200);
    server.Kill();  // right after the last answer
  }

  ServerProcess server(dir.path());
  ASSERT_NE(server.port, 0);
  EXPECT_EQ(ReadAll(server.caFile), caPem) << "a restart keeps the CA the clients trust";
  HttpsClient c(server.port, server.caFile);
  auto profile = c.Get("/api/account", token).Json();
  EXPECT_EQ(profile["name"], "Kill");
  EXPECT_EQ(profile["gold"], 500 - 100 - 150);
  EXPECT_EQ(profile["avatar"], 4);
  auto list = c.Post("/api/assets/list", "[1]", token).Json();
  EXPECT_EQ(list[3]["unlock"], true);
  EXPECT_EQ(list[4]["unlock"], true);
  EXPECT_EQ(c.Post("/api/assets/unlock?assetId=3", "{}", token).status, 200) << "a retried purchase";
  EXPECT_EQ(c.Get("/api/account", token).Json()["gold"], 250) << "is not charged twice";
  EXPECT_EQ(server.Terminate(), 0) << "SIGTERM stops cleanly";

  Store store((dir.path() / "wordrace.db").string());
  auto id = *store.PlayerForToken(token);
  EXPECT_EQ(store.LedgerSum(id), 250) << "the gold ledger agrees with the balance";
}

// Input on the pipe is ignored; its end stops the server the way SIGTERM does.
TEST(ServerRestart, EndOfStandardInputStopsCleanlyWithTheFlag) {
  TempDir dir;
  ServerProcess server(dir.path(), /*exitWithStdin=*/true);
  ASSERT_NE(server.port, 0) << "the server did not report its port";
  ASSERT_TRUE(server.WriteStdin("anything\n"));
  HttpsClient c(server.port, server.caFile);
  EXPECT_FALSE(c.Register().empty()) << "input on the pipe does not stop it";
  server.CloseStdin();
  EXPECT_NE(server.RestOfOutput().find("stopping (standard input closed)"), std::string::npos);
  EXPECT_EQ(server.WaitExit(), 0);
}

// With its descriptor limit lowered and connections that never speak piling up, the
// server neither runs out of descriptors nor spins on accept: it closes the oldest of
// them and serves the client that comes next.
TEST(ServerRestart, AClientIsServedWhenFileDescriptorsRunOut) {
  TempDir dir;
  ServerProcess server(dir.path());
  ASSERT_NE(server.port, 0) << "the server did not report its port";
  const rlimit few{64, 64};
  ASSERT_EQ(prlimit(server.pid(), RLIMIT_NOFILE, &few, nullptr), 0);
  IdleConnections idle(server.port, 200);
  HttpsClient c(server.port, server.caFile);
  const std::string token = c.Register();
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(c.Get("/api/account", token).status, 200);
  idle.clear();
  EXPECT_EQ(server.Terminate(), 0);
}

// Guests are free, so one token must not take every place: a player's sessions beyond a
// few close that player's oldest, and another player still gets a session.
TEST(ServerRestart, OneTokensFloodOfSessionsLeavesRoomForAnotherPlayer) {
  TempDir dir;
  ServerProcess server(dir.path(), false, {"--max-connections", "20"});
  ASSERT_NE(server.port, 0) << "the server did not report its port";
  HttpsClient c(server.port, server.caFile);
  const std::string flooder = c.Register();
  std::vector<std::unique_ptr<RawTls>> flood;
  int accepted = 0;
  for (int i = 0; i < 30; ++i) {
    auto s = std::make_unique<RawTls>(server.port, server.caFile);
    if (s->ok() && s->Upgrade(flooder) == 101) ++accepted;
    flood.push_back(std::move(s));
  }
  EXPECT_EQ(accepted, 30) << "each new session is taken, its oldest ones closed";

  const std::string other = c.Register();
  ASSERT_FALSE(other.empty()) << "the second player is served over HTTPS";
  RawTls session(server.port, server.caFile);
  ASSERT_TRUE(session.ok());
  ASSERT_EQ(session.Upgrade(other), 101);
  ASSERT_TRUE(session.SendText(std::string("CONNECT\naccept-version:1.2\nhost:\n\n") + '\0'));
  EXPECT_TRUE(session.ReadText().starts_with("CONNECTED\n"));
  flood.clear();
  EXPECT_EQ(server.Terminate(), 0);
}

}  // namespace
}  // namespace wrs::test
