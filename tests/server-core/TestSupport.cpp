/*
 * Gives the tests a real server to talk to and the means to observe it. LiveServer puts
 * certificates and a database in a temporary folder, then starts the API and the TLS server over
 * them, with EchoMatch standing in for the game. HttpsClient makes one libcurl request per call
 * against that server, checking its certificate against the generated CA. Sessions opened through
 * EchoMatch record what they receive under its mutex and signal its condition variable, which is
 * what WaitFor relies on, so EchoMatch must outlive them.
 */
#include "TestSupport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

LiveServer::LiveServer(ApiOptions options, std::size_t maxConnections) {
  tls = EnsureCertificates(dir.path());
  store = std::make_unique<Store>((dir.path() / "test.db").string());
  api = std::make_unique<Api>(*store, std::move(options));
  ServerOptions so;
  so.certFile = tls.certFile;
  so.keyFile = tls.keyFile;
  so.threads = 2;
  so.maxConnections = maxConnections;
  // The server is given the API, the store and the match service, so all of them must exist before
  // it starts.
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
