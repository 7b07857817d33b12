#include "TestHttpsServer.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <cctype>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace wr::nettest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {
class Session;
}

struct TestHttpsServer::Impl {
  ssl::context tls{ssl::context::tls_server};
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  std::vector<RecordedRequest> requests;
  std::map<std::string, std::deque<ScriptedAnswer>> script;
  std::size_t connections = 0;
  std::size_t inFlight = 0;
  std::size_t peakInFlight = 0;
  std::vector<std::weak_ptr<Session>> sessions;  // touched on the I/O thread only

  // Locks the mutex itself, so the caller must not hold it. The last answer stays in the queue:
  // with 500 and then 200 scripted, the first request gets 500 and later ones 200.
  ScriptedAnswer Take(const std::string& line) {
    std::lock_guard lock(mutex);
    auto it = script.find(line);
    if (it == script.end() || it->second.empty()) return {404, "{}"};
    ScriptedAnswer a = it->second.front();
    if (it->second.size() > 1) it->second.pop_front();
    return a;
  }

  void Accept();
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
public:
  Session(tcp::socket socket, TestHttpsServer::Impl& server)
      : stream_(std::move(socket), server.tls), timer_(stream_.get_executor()), server_(server) {}

  void Run() {
    stream_.async_handshake(ssl::stream_base::server, [self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->Read();
    });
  }

  void CloseIfIdle() {
    if (!idle_) return;
    beast::error_code ignored;
    beast::get_lowest_layer(stream_).socket().close(ignored);
  }

private:
  void Read() {
    idle_ = true;
    request_ = {};
    http::async_read(stream_, buffer_, request_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (!ec) self->OnRequest();
    });
  }

  void OnRequest() {
    idle_ = false;
    RecordedRequest r;
    r.method = std::string(request_.method_string());
    r.target = std::string(request_.target());
    for (const auto& field : request_) {
      std::string name(field.name_string());
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      r.headers[name] = std::string(field.value());
    }
    r.body = request_.body();
    const std::string line = r.Line();
    {
      std::lock_guard lock(server_.mutex);
      server_.requests.push_back(std::move(r));
      server_.peakInFlight = std::max(server_.peakInFlight, ++server_.inFlight);
    }
    answer_ = server_.Take(line);
    if (answer_.hangUp) {
      Answered();
      beast::error_code ignored;
      beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
      beast::get_lowest_layer(stream_).socket().close(ignored);
      return;
    }
    timer_.expires_after(answer_.delay);
    timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->Write();
    });
  }

  void Write() {
    response_ = {};
    response_.version(11);
    response_.result(static_cast<unsigned>(answer_.status));
    if (!answer_.contentType.empty()) response_.set(http::field::content_type, answer_.contentType);
    const bool bodyless = answer_.status == 204 || answer_.status == 304 || answer_.status < 200;
    if (!bodyless) response_.body() = answer_.body;
    response_.keep_alive(request_.keep_alive());
    response_.prepare_payload();
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->Answered();
      if (ec) return;
      if (self->response_.keep_alive())
        self->Read();
      else
        self->stream_.async_shutdown([self](beast::error_code) {});
    });
  }

  void Answered() {
    std::lock_guard lock(server_.mutex);
    --server_.inFlight;
  }

  beast::ssl_stream<beast::tcp_stream> stream_;
  bool idle_ = false;  // waiting for the next request
  asio::steady_timer timer_;
  TestHttpsServer::Impl& server_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  ScriptedAnswer answer_;
};

}  // namespace

void TestHttpsServer::Impl::Accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec) return;
    {
      std::lock_guard lock(mutex);
      ++connections;
    }
    auto session = std::make_shared<Session>(std::move(socket), *this);
    std::erase_if(sessions, [](const std::weak_ptr<Session>& s) { return s.expired(); });
    sessions.push_back(session);
    session->Run();
    Accept();
  });
}

TestHttpsServer::TestHttpsServer(const testing::TestCa& ca) : impl_(std::make_unique<Impl>()) {
  const auto leaf = ca.Issue("localhost");
  impl_->tls.use_certificate_chain(asio::buffer(leaf.certPem));
  impl_->tls.use_private_key(asio::buffer(leaf.keyPem), ssl::context::pem);
  // Port 0 lets the system pick a free port, which is read back after bind.
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  impl_->port = impl_->acceptor.local_endpoint().port();
  // Queued before the thread starts, because run returns at once when there is no work.
  impl_->Accept();
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

TestHttpsServer::~TestHttpsServer() {
  // Abandons waiting work, such as a delayed answer. The join then makes sure the thread is
  // finished before Impl is destroyed.
  impl_->io.stop();
  impl_->thread.join();
}

std::string TestHttpsServer::BaseAddress() const { return "https://127.0.0.1:" + std::to_string(impl_->port) + "/"; }

void TestHttpsServer::Script(const std::string& line, ScriptedAnswer answer) {
  std::lock_guard lock(impl_->mutex);
  impl_->script[line].push_back(std::move(answer));
}

std::vector<RecordedRequest> TestHttpsServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::vector<std::string> TestHttpsServer::Lines() const {
  std::vector<std::string> lines;
  for (auto& r : Requests()) lines.push_back(r.Line());
  return lines;
}

std::size_t TestHttpsServer::Count() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests.size();
}

std::size_t TestHttpsServer::PeakInFlight() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->peakInFlight;
}

void TestHttpsServer::CloseIdleConnections() {
  std::promise<void> closed;
  asio::post(impl_->io, [&] {
    for (auto& weak : impl_->sessions)
      if (auto s = weak.lock()) s->CloseIfIdle();
    closed.set_value();
  });
  closed.get_future().wait();
}

std::size_t TestHttpsServer::Connections() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->connections;
}

int ClosedPort() {
  asio::io_context io;
  tcp::acceptor a(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const int port = a.local_endpoint().port();
  a.close();
  return port;
}

}  // namespace wr::nettest
