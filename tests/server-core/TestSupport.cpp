#include "TestSupport.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

namespace wrs::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "wrs-core-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable buffer, and path_ is set
  // only afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

namespace {
// libcurl may deliver a body in several pieces, so each is appended. Returning anything but the
// full byte count would abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}
struct CurlInit {
  CurlInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};
}  // namespace

HttpsClient::HttpsClient(unsigned short port, std::filesystem::path caFile)
    : base_("https://localhost:" + std::to_string(port)), ca_(std::move(caFile)) {
  // A function-local static is initialised once, even when several threads build their first
  // client together.
  static CurlInit init;
}

// Uses a fresh handle per call, so no connection or option carries over. If the transfer fails,
// status stays 0.
Reply HttpsClient::Send(const std::string& method, const std::string& path, const std::string& body,
                        const RequestOptions& o) const {
  Reply r;
  CURL* c = curl_easy_init();
  std::string url = base_ + path;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_CAINFO, ca_.c_str());
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 10000L);
  // Keeps libcurl from using signals for timeouts, which matters when tests send from several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
  // The minimum and maximum use separate bits of one option, so they can be combined; a zero
  // leaves that end at libcurl's default.
  if (o.tlsMin || o.tlsMax) curl_easy_setopt(c, CURLOPT_SSLVERSION, o.tlsMin | o.tlsMax);
  if (!o.localAddress.empty()) curl_easy_setopt(c, CURLOPT_INTERFACE, ("host!" + o.localAddress).c_str());
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  if (method == "POST" || !body.empty()) {
    // libcurl does not copy this buffer; body outlives the transfer. An empty POST comes here too,
    // so that it is sent with length 0.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  }
  curl_slist* headers = nullptr;
  if (!o.token.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + o.token).c_str());
  if (method == "POST") headers = curl_slist_append(headers, ("Content-Type: " + o.contentType).c_str());
  for (const auto& h : o.extraHeaders) headers = curl_slist_append(headers, h.c_str());
  // A header name without a value removes it, so libcurl never pauses for a 100 Continue before a
  // large body.
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  if (curl_easy_perform(c) == CURLE_OK) {
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    char* ct = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &ct);
    // The string belongs to the handle, so it is copied before the cleanup.
    if (ct) r.contentType = ct;
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);
  return r;
}

Reply HttpsClient::Get(const std::string& path, const std::string& token) const {
  RequestOptions o;
  o.token = token;
  return Send("GET", path, "", o);
}

Reply HttpsClient::Post(const std::string& path, const std::string& body, const std::string& token) const {
  RequestOptions o;
  o.token = token;
  return Send("POST", path, body, o);
}

std::string HttpsClient::Register() const {
  RequestOptions o;
  o.contentType = "text/plain; charset=utf-8";
  Reply r = Send("POST", "/api/register", "", o);
  EXPECT_EQ(r.status, 201) << r.body;
  auto j = r.Json();
  // A body that is not JSON parses to a discarded value, which is no object, so the result is an
  // empty token and not an exception.
  return j.is_object() && j.contains("id_token") ? j["id_token"].get<std::string>() : "";
}

namespace {
class EchoSession final : public StompSession {
public:
  EchoSession(EchoMatch& m, std::shared_ptr<StompPeer> peer) : m_(m), peer_(std::move(peer)) {}
  void OnText(std::string_view frame) override {
    std::string f(frame);
    {
      // The lock covers only the record; it is released before replying, so a waiting test is not
      // held up by the send.
      std::lock_guard lock(m_.mu);
      m_.received.push_back(f);
    }
    m_.cv.notify_all();
    if (f == "close") {
      peer_->SendText("bye");
      peer_->Close();
    } else if (f.starts_with("burst ")) {
      int n = std::stoi(f.substr(6));
      std::vector<std::thread> threads;
      for (int i = 0; i < n; ++i) threads.emplace_back([this, i] { peer_->SendText("frame " + std::to_string(i)); });
      // Joined before returning, because the threads use this session. "burst 3" sends frames 0 to
      // 2 in no fixed order.
      for (auto& t : threads) t.join();
    } else {
      peer_->SendText("echo:" + f);
    }
  }
  void OnClosed() override {
    {
      std::lock_guard lock(m_.mu);
      ++m_.closed;
    }
    m_.cv.notify_all();
  }

private:
  EchoMatch& m_;
  std::shared_ptr<StompPeer> peer_;
};
}  // namespace

std::shared_ptr<StompSession> EchoMatch::OpenSession(const std::string& playerId, std::shared_ptr<StompPeer> peer) {
  {
    std::lock_guard lock(mu);
    openedFor.push_back(playerId);
  }
  cv.notify_all();
  return std::make_shared<EchoSession>(*this, std::move(peer));
}

bool EchoMatch::WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  // Wakes at least every 20 ms in case a notification fell between the test and the wait.
  return wr::testing::Eventually(
      [&] {
        // pred runs with mu held, so it must not lock mu itself.
        std::lock_guard lock(mu);
        return pred();
      },
      limit,
      [&] {
        std::unique_lock lock(mu);
        cv.wait_for(lock, std::chrono::milliseconds(20));
      });
}

IdleConnections::IdleConnections(unsigned short port, int count) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < count; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Failed sockets and connections are skipped, so fewer than count may be open.
    if (fd < 0) continue;
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
      fds_.push_back(fd);
    else
      close(fd);
  }
}

void IdleConnections::clear() {
  for (int fd : fds_) close(fd);
  // Emptied so that the destructor does not close the same descriptors again after an explicit
  // clear.
  fds_.clear();
}

RawTls::RawTls(unsigned short port, const std::filesystem::path& ca) {
  // A write to a connection the server closed fails instead of ending the test program.
  static const bool noSigpipe = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)noSigpipe;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  const timeval bound{5, 0};  // the handshake with a server that takes the connection and says nothing
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return;
  ctx_ = SSL_CTX_new(TLS_client_method());
  if (!ctx_ || SSL_CTX_load_verify_locations(ctx_, ca.c_str(), nullptr) != 1) return;
  SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
  SSL* ssl = SSL_new(ctx_);
  SSL_set_tlsext_host_name(ssl, "localhost");
  SSL_set1_host(ssl, "localhost");
  SSL_set_fd(ssl, fd_);
  if (SSL_connect(ssl) != 1) {
    SSL_free(ssl);
    return;
  }
  ssl_ = ssl;
}

RawTls::~RawTls() {
  if (ssl_) SSL_free(ssl_);
  if (ctx_) SSL_CTX_free(ctx_);
  if (fd_ >= 0) close(fd_);
}

bool RawTls::Write(const std::string& bytes) {
  return ssl_ && SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
}

bool RawTls::ReadMore(std::string& into, std::chrono::steady_clock::time_point deadline, bool* closed) {
  if (closed) *closed = false;
  if (!ssl_) return false;
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  for (;;) {
    char buf[4096];
    const int n = SSL_read(ssl_, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<std::size_t>(n));
      return true;
    }
    if (SSL_get_error(ssl_, n) != SSL_ERROR_WANT_READ) {
      if (closed) *closed = true;  // close_notify, FIN or reset
      return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
  }
}

std::string RawTls::ReadUntilClosed(std::chrono::milliseconds limit, bool* closed) {
  std::string got = std::exchange(pending_, {});
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (ReadMore(got, deadline, closed)) {}
  return got;
}

int RawTls::Upgrade(const std::string& token) {
  if (!Write("GET /websocket/app/websocket?access_token=" + token +
             " HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n"))
    return 0;
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::size_t end = std::string::npos;
  while ((end = got.find("\r\n\r\n")) == std::string::npos)
    if (!ReadMore(got, deadline)) return 0;
  pending_ = got.substr(end + 4);
  return got.starts_with("HTTP/1.1 ") ? std::atoi(got.c_str() + 9) : 0;
}

bool RawTls::SendText(const std::string& text) {
  std::string frame{'\x81'};
  if (text.size() < 126) {
    frame += static_cast<char>(0x80 | text.size());
  } else {
    frame += static_cast<char>(0x80 | 126);
    frame += static_cast<char>(text.size() >> 8);
    frame += static_cast<char>(text.size() & 0xff);
  }
  const char mask[4] = {0x12, 0x34, 0x56, 0x78};
  frame.append(mask, 4);
  for (std::size_t i = 0; i < text.size(); ++i) frame += static_cast<char>(text[i] ^ mask[i % 4]);
  return Write(frame);
}

std::string RawTls::ReadText() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto byte = [this](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(pending_[i])); };
  for (;;) {
    // A server frame: unmasked, its length in 7 bits or (126) in the next 16.
    std::size_t header = 2, length = std::string::npos;
    if (pending_.size() >= 2) length = byte(1) & 0x7f;
    if (length == 126) {
      header = 4;
      length = pending_.size() >= 4 ? byte(2) << 8 | byte(3) : std::string::npos;
    }
    if (length != std::string::npos && pending_.size() >= header + length) {
      const bool text = (byte(0) & 0x0f) == 1;
      std::string payload = pending_.substr(header, length);
      pending_.erase(0, header + length);
      if (text) return payload;
      continue;  // a control frame
    }
    if (!ReadMore(pending_, deadline)) return {};
  }
}

LiveServer::LiveServer(ApiOptions options, std::size_t maxConnections,
                       std::chrono::steady_clock::duration quietSession) {
  tls = EnsureCertificates(dir.path());
  store = std::make_unique<Store>((dir.path() / "test.db").string());
  api = std::make_unique<Api>(*store, std::move(options));
  ServerOptions so;
  so.certFile = tls.certFile;
  so.keyFile = tls.keyFile;
  so.threads = 2;
  so.maxConnections = maxConnections;
  so.quietSession = quietSession;
  server = std::make_unique<Server>(so, *api, *store, &match);
  server->Start();
}

LiveServer::~LiveServer() {
  // Taken down in reverse order: the server goes first, while everything it uses is still there.
  server.reset();
  api.reset();
  store.reset();
}

}  // namespace wrs::test
