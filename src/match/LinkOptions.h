#pragma once
// Settings of the match link.

#include <chrono>
#include <string>

namespace wr::match {

struct LinkOptions {
  std::string host;                                // "HOST:PORT" of the match service ("[::1]:PORT" for IPv6)
  std::string caFile;                              // PEM file of the CA to trust; empty: the system store
  std::chrono::milliseconds connectTimeout{3000};  // TCP, TLS and WebSocket handshakes together
  // After a failed connect, further attempts are refused for a pause that starts at
  // retryBackoffMin and doubles up to retryBackoffMax; a successful connect resets it.
  std::chrono::milliseconds retryBackoffMin{500};
  std::chrono::milliseconds retryBackoffMax{8000};
  std::chrono::milliseconds keepAlive{6000};  // real time between liveness checks
  std::chrono::milliseconds pongWait{5000};   // how long a liveness check waits for its Pong
};

}  // namespace wr::match
