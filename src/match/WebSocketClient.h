#pragma once
// The secure WebSocket of the match link: Boost.Beast over OpenSSL, TLS 1.2 only, chain
// and host name verified, SNI sent, no subprotocol.
//
// Threads: Connect and Close belong to one owner thread (the main thread). Connect starts
// the link's I/O thread and returns at once; that thread runs the TCP, TLS and WebSocket
// handshakes under one deadline, then the open handler (or the error handler), then
// reads messages (calling the message handler for each) and performs every write. Send
// and Ping may be called from any thread: they hand the work to the I/O thread, which
// writes one whole message at a time from a queue. Close abandons an attempt under way
// or performs a normal closure, joins the I/O thread and then runs the close handler on
// the caller's thread if the link was open.
//
// Pace: after a failed connect, a further Connect within the back-off pause returns false
// at once without trying; the pause doubles with each failure (less a random part of up to
// half) and a success resets it.

#include <chrono>
#include <memory>
#include <string>

#include "match/LinkTransport.h"

namespace wr::match {

class WebSocketClient final : public LinkTransport {
public:
  struct Options {
    std::string caFile;  // empty: the system trust store
    std::chrono::milliseconds connectTimeout{15000};
    std::chrono::milliseconds retryBackoffMin{500};
    std::chrono::milliseconds retryBackoffMax{8000};
    std::chrono::milliseconds closeTimeout{1000};  // for the closing handshake
    std::size_t maxMessageBytes = 1 << 20;
  };

  WebSocketClient(Options options, LinkHandlers handlers);
  ~WebSocketClient() override;
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  bool Connect(const std::string& hostPort, const std::string& target) override;
  bool IsOpen() const override;
  bool IsConnecting() const override;
  bool Send(std::string text) override;
  bool Ping(std::chrono::milliseconds wait) override;
  void Close() override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wr::match
