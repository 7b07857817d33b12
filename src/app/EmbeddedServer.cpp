#include "app/EmbeddedServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/PrivateFile.h"

extern char** environ;

namespace wr::app {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

EmbeddedServer::~EmbeddedServer() { Stop(); }

std::string EmbeddedServer::baseAddress() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
std::string EmbeddedServer::host() const { return "127.0.0.1:" + std::to_string(port_); }

std::optional<fs::path> EmbeddedServer::Locate() {
  // A variable that names a missing file gives nullopt and does not fall back to the search below;
  // an empty one counts as unset.
  if (const char* bin = std::getenv("WORDRACE_SERVER_BIN"); bin && *bin) {
    fs::path p(bin);
    if (fs::exists(p)) return p;
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  const fs::path dir = self.parent_path();
  // For a program at /b/src/app/wordrace this tries /b/src/app, then /b/server, then
  // /b/src/server.
  for (const fs::path& candidate :
       {dir / "wordrace-server", dir.parent_path().parent_path() / "server" / "wordrace-server",
        dir.parent_path() / "server" / "wordrace-server"}) {
    if (fs::exists(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

// The two lines may come in either order, since each call stores its part in the members and then
// tests for both. Other lines change nothing.
bool EmbeddedServer::Announce(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  static const std::string caPrefix = "ca: ";
  static const std::string listenPrefix = "listening on 127.0.0.1:";
  if (line.rfind(caPrefix, 0) == 0) {
    caFile_ = line.substr(caPrefix.size());
  } else if (line.rfind(listenPrefix, 0) == 0) {
    const std::string digits = line.substr(listenPrefix.size());
    int port = 0;
    std::size_t used = 0;
    try {
      port = std::stoi(digits, &used);
    } catch (...) { port = 0; }
    // The whole rest must be digits of a port: "40123x" stops after 5 of 6 characters and is
    // refused, leaving port_ as it was.
    if (used == digits.size() && port > 0 && port < 65536) port_ = port;
  }
  return !caFile_.empty() && port_ > 0;
}

// The log is opened for appending, so the tail can reach back into earlier runs. A file that
// cannot be read gives an empty text.
std::string EmbeddedServer::LogTail() const {
  std::ifstream in(logFile_);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  if (text.size() > 2000) text = text.substr(text.size() - 2000);
  return text;
}

bool EmbeddedServer::Start(const Options& options) {
  Stop();
  error_.clear();
  caFile_.clear();
  port_ = 0;
  // The server's storage and keys: the user's alone before the server writes anything.
  if (!platform::MakeUserOnlyFolder(options.dataDir)) {
    error_ = "cannot make the server data folder " + options.dataDir.string() + ": " + std::strerror(errno);
    return false;
  }
  logFile_ = options.dataDir / "server.log";

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return false;
  }

  // The child's standard input is a pipe whose write end only this process holds
  // (close-on-exec, so no other child inherits it): when this process ends in any way,
  // even by SIGKILL, the server sees the end of its input and stops.
  int lifeline[2];
  if (pipe2(lifeline, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    close(pipeFds[0]);
    close(pipeFds[1]);
    return false;
  }

  std::vector<std::string> args = {options.binary.string(),  "--port",           std::to_string(options.port),
                                   "--data",                 options.dataDir.string(), "--exit-with-stdin"};
  args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The child's standard output is our pipe and its errors go to a log file in its
  // folder; it never reads our terminal.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, lifeline[0], 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, options.binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  close(lifeline[0]);
  if (rc != 0) {
    close(pipeFds[0]);
    close(lifeline[1]);
    error_ = "cannot start " + options.binary.string() + ": " + std::strerror(rc);
    return false;
  }
  pid_ = pid;
  out_ = pipeFds[0];
  in_ = lifeline[1];

  // Read the announcement lines within the time-out.
  const auto deadline = Clock::now() + options.startTimeout;
  std::string buffer;
  bool ready = false;
  while (!ready) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      error_ = "the server did not announce its port in time";
      break;
    }
    pollfd p{out_, POLLIN, 0};
    const int n = poll(&p, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) continue;
    char chunk[512];
    const ssize_t got = read(out_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error_ = "the server ended before it announced its port";
      break;
    }
    buffer.append(chunk, static_cast<std::size_t>(got));
    for (auto nl = buffer.find('\n'); nl != std::string::npos && !ready; nl = buffer.find('\n')) {
      ready = Announce(buffer.substr(0, nl));
      buffer.erase(0, nl + 1);
    }
  }
  if (!ready) {
    Stop();
    const std::string tail = LogTail();
    if (!tail.empty()) error_ += "\n" + tail;
    return false;
  }

  // Keep reading whatever else it writes, so that a full pipe never blocks it.
  drain_ = std::thread([fd = out_] {
    char sink[4096];
    for (;;) {
      const ssize_t got = read(fd, sink, sizeof sink);
      if (got > 0) continue;
      if (got < 0 && errno == EINTR) continue;
      break;
    }
  });
  return true;
}

bool EmbeddedServer::Exited() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  pid_ = -1;
  Stop();  // closes the pipes and joins the drain
  return true;
}

// Each step tests and resets its own member, so a second call, or one after a failed Start, does
// nothing more.
void EmbeddedServer::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    bool reaped = false;
    while (Clock::now() < deadline) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      // An error other than an interruption means there is no such child to wait for, which counts
      // as gone.
      if (r == pid_ || (r < 0 && errno != EINTR)) {
        reaped = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!reaped) {
      kill(pid_, SIGKILL);
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    }
    pid_ = -1;
  }
  if (in_ >= 0) {
    close(in_);
    in_ = -1;
  }
  // The child is gone, so its end of the pipe is closed and the drain sees the end.
  if (drain_.joinable()) drain_.join();
  // Closed only after the thread has ended, as the number could otherwise be reused for another
  // file while the thread still reads from it.
  if (out_ >= 0) {
    close(out_);
    out_ = -1;
  }
}

}  // namespace wr::app
