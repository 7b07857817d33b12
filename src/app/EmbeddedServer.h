#pragma once
// The development game server as a child process: started without a shell on a free
// loopback port with its own freshly made CA, announced on its standard output, stopped
// when this object goes away. Its standard input is a pipe held open by this process
// alone, so it also stops when this process dies without a chance to stop it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wr::app {

class EmbeddedServer {
public:
  struct Options {
    std::filesystem::path binary;        // the wordrace-server program
    std::filesystem::path dataDir;       // its storage folder (made when missing)
    std::vector<std::string> extraArgs;  // e.g. {"--bot-wait", "0.5"}
    int port = 0;                        // 0: a free one
    std::chrono::milliseconds startTimeout{15000};
  };

  EmbeddedServer() = default;
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // Starts the server and waits until it has told its CA file and its port. On failure
  // returns false with error() set, and no child is left running.
  bool Start(const Options& options);
  void Stop();

  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // True once the child has ended on its own (a crash, a kill): it is reaped then, and
  // running() is false. False while it runs, or when none was started.
  bool Exited();
  const std::string& error() const { return error_; }
  const std::string& caFile() const { return caFile_; }
  int port() const { return port_; }
  std::string baseAddress() const;  // "https://127.0.0.1:PORT/"
  std::string host() const;         // "127.0.0.1:PORT"

  // The server program: WORDRACE_SERVER_BIN when set, else next to this program
  // (build/src/app/wordrace beside build/server/wordrace-server, or the same folder).
  static std::optional<std::filesystem::path> Locate();

  // Reads one announcement line; true when it completed the pair.
  bool Announce(const std::string& line);

private:
  std::string LogTail() const;

  pid_t pid_ = -1;
  int out_ = -1;
  int in_ = -1;  // write end of the child's standard input
  std::thread drain_;
  std::string caFile_;
  int port_ = 0;
  std::string error_;
  std::filesystem::path logFile_;
};

}  // namespace wr::app
