#include "app/ServerKeeper.h"

#include <ostream>
#include <utility>

#include "platform/Log.h"

namespace wr::app {

ServerKeeper::ServerKeeper(EmbeddedServer& server, EmbeddedServer::Options options, bool enabled, std::ostream& out,
                           bool tell)
    : server_(server), options_(std::move(options)), enabled_(enabled), out_(out), tell_(tell) {}

void ServerKeeper::Check() {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextCheck_) return;
  nextCheck_ = now + kCheckEvery;
  if (server_.running() && !server_.Exited()) return;
  if (!lost_) {
    lost_ = true;
    platform::Log::Warn("the embedded server ended; starting it again");
  }
  if (!server_.Start(options_)) {
    // Its port may still be held for a moment: tried again every few seconds.
    nextCheck_ = now + kRetryEvery;
    if (!failureTold_) platform::Log::Warn("the embedded server did not start again: " + server_.error());
    failureTold_ = true;
    return;
  }
  lost_ = failureTold_ = false;
  platform::Log::Info("the embedded server runs again on " + server_.host());
  if (tell_) out_ << "server: the embedded server ended and runs again on " << server_.baseAddress() << std::endl;
}

}  // namespace wr::app
