#pragma once
// Settings of the match link.

#include <string>

namespace wr::match {

struct LinkOptions {
  std::string host;                  // "HOST:PORT" of the match service ("[::1]:PORT" for IPv6)
  std::string caFile;                // PEM file of the CA to trust; empty: the system store
  double connectTimeoutSeconds = 3;  // TCP, TLS and WebSocket handshakes together
  // After a failed connect, further attempts are refused for a pause that starts at
  // retryBackoffMin and doubles up to retryBackoffMax; a successful connect resets it.
  double retryBackoffMin = 0.5;
  double retryBackoffMax = 8;
  double keepAliveSeconds = 6;  // real seconds between liveness checks
  double pongWaitSeconds = 5;   // how long a liveness check waits for its Pong
};

}  // namespace wr::match
