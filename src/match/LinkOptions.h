#pragma once
// Settings of the match link.

#include <chrono>
#include <string>

namespace wr::match {

struct LinkOptions {
  std::string host;                                // "HOST:PORT" of the match service ("[::1]:PORT" for IPv6)
  std::string caFile;                              // PEM file of the CA to trust; empty: the system store
  // TCP, TLS and WebSocket handshakes together: on a slow mobile link (700 ms round trips,
  // lost segments) they take several seconds.
  std::chrono::milliseconds connectTimeout{15000};
  // After a failed connect, further attempts are refused for a pause that starts at
  // retryBackoffMin and doubles up to retryBackoffMax, less a random part of up to half,
  // so that clients cut off together do not come back together; a successful connect
  // resets it.
  std::chrono::milliseconds retryBackoffMin{500};
  std::chrono::milliseconds retryBackoffMax{8000};
  std::chrono::milliseconds keepAlive{6000};  // real time between liveness checks
  std::chrono::milliseconds pongWait{5000};   // how long a liveness check waits for its Pong
  // A screen's request made while the link is not ready (connecting, or waiting for the
  // server's CONNECTED) waits this long for it, then fails to the active scene's panel.
  std::chrono::milliseconds requestWait{12000};
};

}  // namespace wr::match
