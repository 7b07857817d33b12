#pragma once
// The match link's transport, scripted by the test; it never touches the network. A
// connect opens or is refused as told, texts sent while open are recorded, and a liveness
// check on an open link gets its Pong as told. The script outlives the transports made
// over it, so a test can still read it once the engine has destroyed the link.

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "match/LinkOptions.h"
#include "match/LinkTransport.h"
#include "match/SocketHandler.h"
#include "platform/GameObject.h"

namespace wr::testing {

// Flags and counters are atomics: the link's liveness checks run on a worker thread. The
// addresses and the sent texts belong to the thread that drives the link.
struct TransportScript {
  std::atomic<bool> acceptConnect{true};
  std::atomic<bool> answerPings{true};
  std::atomic<bool> open{false};  // set directly, requests can be sent without a connect
  // Answer CONNECT with CONNECTED for `connectedUser`, as the server does: the link then
  // subscribes and sends the requests that waited for it.
  std::atomic<bool> answerConnect{false};
  std::string connectedUser = "me";
  std::atomic<int> connects{0};
  std::atomic<int> closes{0};
  std::atomic<int> pings{0};
  std::atomic<std::chrono::milliseconds> lastPingWait{};
  std::string lastHost, lastTarget;
  std::vector<std::string> sent;
};

class ScriptedTransport final : public match::LinkTransport {
public:
  ScriptedTransport(TransportScript& script, match::LinkHandlers handlers);

  bool Connect(const std::string& hostPort, const std::string& target) override;
  bool IsOpen() const override { return script_.open; }
  bool IsConnecting() const override { return false; }
  bool Send(std::string text) override;
  bool Ping(std::chrono::milliseconds wait) override;
  void Close() override;

private:
  TransportScript& script_;
  match::LinkHandlers handlers_;
};

// Makes every transport of a link over `script`.
match::TransportFactory ScriptedTransports(TransportScript& script);

// Adds a SocketHandler over the scripted transport to `object`.
match::SocketHandler& AddScriptedLink(platform::GameObject& object, TransportScript& script,
                                      match::LinkOptions options = {"match.test:443"});

}  // namespace wr::testing
