#pragma once
// One running game per user. The first start holds a lock file and listens on a Unix
// socket ($XDG_RUNTIME_DIR/wordrace.sock, else /tmp/wordrace-<uid>.sock, mode 0600); a
// later start hands its deep link to that socket and exits. Only "wordrace:" links from
// the same user are taken.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/ReadableWake.h"

namespace wr::render {

// True for a deep link this game handles: "wordrace:" then printable ASCII, at most 2048
// bytes.
bool IsGameLink(const std::string& url);

class SingleInstance {
public:
  static std::string DefaultSocketPath();

  explicit SingleInstance(std::string socketPath = DefaultSocketPath());
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Becomes the running instance: true when this process now listens; false when
  // another instance holds the lock (or the socket cannot be made).
  bool Acquire();
  bool primary() const { return listenFd_ >= 0; }
  // The links that arrived since the last call; never blocks. A new connection wakes the
  // frame loop (FrameWake), so a still screen takes a link at once.
  std::vector<std::string> Poll();
  // A connection was taken whose link is not whole yet: look again soon.
  bool HasPending() const { return !pending_.empty(); }

  // Hands a link to the running instance; true once it was written. Retries for up to
  // `wait` while the running instance is still starting.
  static bool SendLink(const std::string& socketPath, const std::string& url,
                       std::chrono::milliseconds wait = std::chrono::milliseconds(1500));

  const std::string& socketPath() const { return path_; }

private:
  struct Pending {
    int fd;
    std::string data;
    std::chrono::steady_clock::time_point since;
  };
  std::string path_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::unique_ptr<platform::ReadableWake> wake_;  // made once listening
  std::vector<Pending> pending_;
};

}  // namespace wr::render
