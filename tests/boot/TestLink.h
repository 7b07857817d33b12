#pragma once
// A match link for the boot tests: a real SocketHandler over a scripted transport that
// never touches the network. The test reads and steers the transport through its state.

#include <atomic>
#include <memory>
#include <string>

#include "match/LinkTransport.h"
#include "match/SocketHandler.h"
#include "platform/GameObject.h"

namespace wr::boot::testing {

// Atomics: the link's liveness checks read the transport from a worker thread.
struct TestTransportState {
  std::atomic<bool> open{false};
  std::atomic<bool> acceptConnect{true};  // a connect succeeds
  std::atomic<int> connects{0};
  std::atomic<int> closes{0};
};

class TestTransport final : public match::LinkTransport {
public:
  TestTransport(TestTransportState& state, match::LinkHandlers handlers) : s_(state), h_(std::move(handlers)) {}
  bool Connect(const std::string&, const std::string&) override {
    ++s_.connects;
    s_.open = s_.acceptConnect.load();
    if (s_.open && h_.onOpen) h_.onOpen();
    if (!s_.open && h_.onError) h_.onError("refused by the test");
    return s_.open;
  }
  bool IsOpen() const override { return s_.open; }
  bool IsConnecting() const override { return false; }
  bool Send(std::string) override { return s_.open; }
  bool Ping(double) override { return s_.open; }
  void Close() override {
    ++s_.closes;
    const bool was = s_.open.exchange(false);
    if (was && h_.onClose) h_.onClose();
  }

private:
  TestTransportState& s_;
  match::LinkHandlers h_;
};

// Adds a SocketHandler over the scripted transport to `g`.
inline void AddTestLink(platform::GameObject& g, TestTransportState& state) {
  match::LinkOptions options;
  options.host = "match.test:443";
  g.AddComponent<match::SocketHandler>(options, [&state](match::LinkHandlers handlers) {
    return std::make_unique<TestTransport>(state, std::move(handlers));
  });
}

// Raises the decoder's request for the general-error panel.
inline void RaiseGeneralError(match::SocketHandler& link) {
  link.WithState([](match::MatchState& s) { s.GeneralErrorRequested = true; });
}

}  // namespace wr::boot::testing
