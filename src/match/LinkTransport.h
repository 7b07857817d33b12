#pragma once
// What the match link needs of its WebSocket: a connect that never holds its caller,
// whole text messages sent from any thread, a Ping that reports whether its Pong came in
// time, and a close. WebSocketClient is the real one; tests put a scripted one in its
// place.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace wr::match {

struct LinkHandlers {
  std::function<void()> onOpen;                     // once open, before the first message
  std::function<void(const std::string&)> onError;  // the reason
  std::function<void()> onClose;
  std::function<void(const std::string&)> onMessage;  // on the I/O thread, in arrival order
};

class LinkTransport {
public:
  virtual ~LinkTransport() = default;

  // Starts connecting to wss://hostPort + target and returns without waiting for the
  // handshakes: the link is connecting until the open handler (it is then open) or the
  // error handler has run. A transport may finish before returning. False when no
  // attempt was started (not closed, or refused at once).
  virtual bool Connect(const std::string& hostPort, const std::string& target) = 0;
  virtual bool IsOpen() const = 0;
  virtual bool IsConnecting() const = 0;
  // Queues one whole text message; false (and nothing queued) when the link is not open.
  virtual bool Send(std::string text) = 0;
  // Sends a Ping and waits up to `wait` for its Pong.
  virtual bool Ping(std::chrono::milliseconds wait) = 0;
  // Abandons a connect under way, or closes normally; returns when the link's threads
  // have ended. The close handler runs on the calling thread if the link was open.
  virtual void Close() = 0;
};

using TransportFactory = std::function<std::unique_ptr<LinkTransport>(LinkHandlers)>;

}  // namespace wr::match
