#pragma once
// A TLS WebSocket server on a loopback port for the match link's tests (Boost.Beast on
// its own I/O thread). It records the request target and every text message of each
// connection, sends what a test tells it, closes on demand, and can stop reading (so
// that Pings go unanswered). Its TLS versions and certificate are chosen per test.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Eventually.h"
#include "support/TestCa.h"

namespace wr::match::testing {

class TestWsServer {
public:
  struct Options {
    wr::testing::KeyPair identity;
    int minVersion = 0;  // OpenSSL version constants; 0 = TLS 1.2
    int maxVersion = 0;
    bool lowSecurity = false;  // security level 0, so that old versions can be offered
    bool speakTls = true;      // false: accept TCP and then stay silent
  };

  explicit TestWsServer(Options options);
  ~TestWsServer();
  TestWsServer(const TestWsServer&) = delete;
  TestWsServer& operator=(const TestWsServer&) = delete;

  unsigned short Port() const;
  std::string HostPort(const std::string& host = "localhost") const;

  int TcpAccepts() const;
  int WebSocketSessions() const;
  std::vector<std::string> Targets() const;   // one per WebSocket session
  std::vector<std::string> Messages() const;  // every text received, in order
  std::size_t MessageCount() const;

  // Waits (bounded) until `ready` holds, re-checking whenever the server records something.
  bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit = wr::testing::kWaitLimit) const;
  bool WaitForMessages(std::size_t count, std::chrono::milliseconds limit = wr::testing::kWaitLimit) const;

  // To the newest session.
  void Send(std::string text);
  void CloseSession();  // a normal closure started by the server
  // While not reading, the client's bytes wait in the socket: Pings go unanswered. The
  // read already waiting on the socket still takes one more chunk.
  void SetReading(bool reading);
  int PingsReceived() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wr::match::testing
