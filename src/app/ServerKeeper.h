#pragma once
// Keeps the embedded development server running: when its process ends on its own (a
// crash, a kill), it is started again on the same port with the same data and CA, so the
// game's addresses stay right. Said once per loss, on the log and (headless) the output.

#include <chrono>
#include <iosfwd>

#include "app/EmbeddedServer.h"

namespace wr::app {

class ServerKeeper {
public:
  // Does nothing unless `enabled` (a configured server is not ours to start).
  ServerKeeper(EmbeddedServer& server, EmbeddedServer::Options options, bool enabled, std::ostream& out, bool tell);

  // Called every frame; looks at the child a few times a second.
  void Check();

private:
  static constexpr std::chrono::milliseconds kCheckEvery{250};
  static constexpr std::chrono::milliseconds kRetryEvery{2000};

  EmbeddedServer& server_;
  EmbeddedServer::Options options_;
  bool enabled_;
  std::ostream& out_;
  bool tell_;
  std::chrono::steady_clock::time_point nextCheck_{};
  bool lost_ = false;
  bool failureTold_ = false;
};

}  // namespace wr::app
