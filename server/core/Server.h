#pragma once
// The one TLS port: HTTP/1.1 for the API and the WebSocket upgrade at
// "/websocket/app/websocket?access_token=TOKEN" for the match service.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace wrs {

class Api;
class Store;
class MatchService;

struct ServerOptions {
  std::string address = "127.0.0.1";
  unsigned short port = 0;  // 0: any free port
  std::filesystem::path certFile;
  std::filesystem::path keyFile;
  int threads = 0;  // 0: one per usable CPU less one, at most 4
  // Open connections at most (fewer when RLIMIT_NOFILE leaves less room); at the limit the
  // one idle longest before authenticating, else the quietest match session, is closed for
  // a new one.
  std::size_t maxConnections = 4096;
  // A match session whose peer has sent nothing (not even a ping: the game client pings
  // every 6 s) for this long may be closed to make room at the limit.
  std::chrono::steady_clock::duration quietSession = std::chrono::seconds(30);
};

class Server {
public:
  // `match` may be null: the upgrade is then answered with 503.
  Server(ServerOptions options, Api& api, Store& store, MatchService* match);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  void Start();                 // binds and listens; throws when it cannot
  unsigned short Port() const;  // the bound port, after Start
  void Stop();                  // closes everything and joins the threads; idempotent

  static constexpr std::size_t kMaxMessage = 64 * 1024;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wrs
