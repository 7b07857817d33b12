#pragma once
// Idle HTTP connections, kept alive for the next request to their origin: the clients of
// one API client share them, so that a client made for a new token goes on over the
// connections the first one opened, and connections opened ahead of the first requests
// wait here until those requests come. A connection is driven by one thread at a time and
// passes to another only whole, through the pool's lock; its TLS context, certificate
// store and session are its own (none is shared, no session is resumed), so no TLS state
// is used by two threads.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/HttpConnection.h"

namespace wr::net {

class ConnectionPool {
public:
  // Beyond this many idle connections, the one idle longest is closed.
  static constexpr std::size_t kMaxIdle = 8;

  // The idle connection to `key` that was used last, among those the server has not
  // closed meanwhile (the others are dropped); null when there is none.
  std::unique_ptr<HttpConnection> Take(const std::string& key);
  void Put(const std::string& key, std::unique_ptr<HttpConnection> connection);

  // A connection to `key` is being opened ahead of need; Opened when that has ended,
  // whether it came (Put first) or not.
  void Opening(const std::string& key);
  void Opened(const std::string& key);
  // Idle connections to `key` and those being opened ahead for it.
  std::size_t Available(const std::string& key) const;

private:
  struct Entry {
    std::string key;
    std::unique_ptr<HttpConnection> connection;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> idle_;           // the one idle longest first
  std::vector<std::string> opening_;  // a key per connection being opened ahead
};

}  // namespace wr::net
