#pragma once
#include <string>

namespace wr::net {

// Settings of the HTTP API client.
struct NetOptions {
  // Scheme and host of the game server followed by "/"; endpoint paths follow it directly.
  std::string ServerAddress;
  // A PEM file of trusted CA certificates; empty: the system store.
  std::string caFile;
  // Worker threads of each HTTP client: the start-up sends three requests together.
  int workers = 3;
};

}  // namespace wr::net
