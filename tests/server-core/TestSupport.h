#pragma once
// Shared pieces of the server-core tests: a temp folder, an HTTPS client (libcurl) that
// trusts only the server's generated CA, and an in-process server on a free port.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <openssl/ssl.h>

#include "core/Api.h"
#include "core/Certs.h"
#include "core/Server.h"
#include "core/Store.h"
#include "game/GamePorts.h"
#include "support/Eventually.h"

namespace wrs::test {

class TempDir {
public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

struct Reply {
  long status = 0;  // 0: no HTTP answer (TLS or connection failure)
  std::string body;
  std::string contentType;
  nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

struct RequestOptions {
  std::string token;  // sent as "Authorization: Bearer TOKEN" when not empty
  std::string contentType = "application/json; charset=utf-8";
  long tlsMax = 0;  // CURL_SSLVERSION_MAX_* or 0
  long tlsMin = 0;  // CURL_SSLVERSION_* or 0
  std::vector<std::string> extraHeaders;
  std::string localAddress;  // the address to connect from, when not empty
};

class HttpsClient {
public:
  HttpsClient(unsigned short port, std::filesystem::path caFile);
  Reply Send(const std::string& method, const std::string& path, const std::string& body = "",
             const RequestOptions& options = {}) const;
  Reply Get(const std::string& path, const std::string& token = "") const;
  Reply Post(const std::string& path, const std::string& body, const std::string& token = "") const;
  std::string Register() const;  // a new guest's token

private:
  std::string base_;
  std::filesystem::path ca_;
};

// A match service that echoes: "echo:" + frame for each frame, in order. The frame
// "close" makes it close the peer; "burst N" makes N threads send one frame each.
class EchoMatch final : public MatchService {
public:
  std::shared_ptr<StompSession> OpenSession(const std::string& playerId, std::shared_ptr<StompPeer> peer) override;
  // Waits (bounded) until `pred` holds under the lock.
  bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = wr::testing::kWaitLimit);

  std::mutex mu;
  std::condition_variable cv;
  std::vector<std::string> openedFor;  // player ids
  std::vector<std::string> received;   // every frame, in order
  int closed = 0;
};

// Plain TCP connections to a loopback port that never start TLS; closed with the object.
class IdleConnections {
public:
  IdleConnections(unsigned short port, int count);
  ~IdleConnections() { clear(); }
  IdleConnections(const IdleConnections&) = delete;
  IdleConnections& operator=(const IdleConnections&) = delete;
  void clear();

private:
  std::vector<int> fds_;
};

// One TLS connection to a loopback port, trusting only `ca` and checking the name
// "localhost", that writes and reads raw bytes: for requests no HTTP library would send.
class RawTls {
public:
  RawTls(unsigned short port, const std::filesystem::path& ca);
  ~RawTls();
  RawTls(const RawTls&) = delete;
  RawTls& operator=(const RawTls&) = delete;

  bool ok() const { return ssl_ != nullptr; }
  bool Write(const std::string& bytes);
  // Everything the server sends until it closes the connection, or until `limit` passes
  // (then `closed` is false).
  std::string ReadUntilClosed(std::chrono::milliseconds limit, bool* closed = nullptr);

  // The WebSocket upgrade of the match endpoint: the answer's status (101 when accepted),
  // 0 without an answer.
  int Upgrade(const std::string& token);
  // One WebSocket text message each way (the client's masked, as RFC 6455 asks); ReadText
  // gives "" when no text message comes within 5 s.
  bool SendText(const std::string& text);
  std::string ReadText();

private:
  // Appends what arrives before `deadline`; false at its end, or when the peer closed.
  bool ReadMore(std::string& into, std::chrono::steady_clock::time_point deadline, bool* closed = nullptr);

  int fd_ = -1;
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
  std::string pending_;  // read past the upgrade answer
};

// Store, API and TLS server in this process, on a free loopback port.
struct LiveServer {
  explicit LiveServer(ApiOptions options = {}, std::size_t maxConnections = ServerOptions{}.maxConnections,
                      std::chrono::steady_clock::duration quietSession = ServerOptions{}.quietSession);
  ~LiveServer();
  TempDir dir;
  TlsFiles tls;
  std::unique_ptr<Store> store;
  EchoMatch match;
  std::unique_ptr<Api> api;
  std::unique_ptr<Server> server;
  HttpsClient Client() const { return HttpsClient(server->Port(), tls.caFile); }
};

}  // namespace wrs::test
