#pragma once
// A scripted transport for the match link: records every text handed to it, opens or
// refuses on Connect, answers Pings as told. Open state and sends belong to the test's
// thread; Ping may run on the link's check thread.

#include <atomic>
#include <string>
#include <vector>

#include "match/LinkOptions.h"
#include "match/LinkTransport.h"
#include "match/SocketHandler.h"

namespace wr::match::testing {

class FakeTransport final : public LinkTransport {
public:
  explicit FakeTransport(LinkHandlers h) : handlers(std::move(h)) {}

  bool Connect(const std::string& hostPort, const std::string& target) override {
    ++connects;
    lastHost = hostPort;
    lastTarget = target;
    if (!acceptConnect) {
      handlers.onError("refused by the test");
      return false;
    }
    open = true;
    handlers.onOpen();
    return true;
  }
  bool IsOpen() const override { return open; }
  bool IsConnecting() const override { return false; }
  bool Send(std::string text) override {
    if (!open) return false;
    sent.push_back(std::move(text));
    return true;
  }
  bool Ping(double seconds) override {
    ++pings;
    lastPingWait = seconds;
    return answerPings;
  }
  void Close() override {
    ++closes;
    if (!open) return;
    open = false;
    handlers.onClose();
  }

  // Opens the link without the open handler: requests can then be sent directly.
  void ForceOpen() { open = true; }

  LinkHandlers handlers;
  bool acceptConnect = true;
  bool open = false;
  std::atomic<bool> answerPings{true};
  std::atomic<int> pings{0};
  std::atomic<double> lastPingWait{0};
  int connects = 0;
  int closes = 0;
  std::string lastHost, lastTarget;
  std::vector<std::string> sent;
};

inline TransportFactory FakeFactory(FakeTransport*& fake) {
  return [&fake](LinkHandlers h) -> std::unique_ptr<LinkTransport> {
    auto t = std::make_unique<FakeTransport>(std::move(h));
    fake = t.get();
    return t;
  };
}

}  // namespace wr::match::testing
