/*
 * Runs a TLS WebSocket server on loopback for the link tests, recording what clients do. One I/O
 * thread accepts connections and takes each through TLS, the HTTP upgrade request and the
 * WebSocket accept, then reads messages in a loop. Counters, targets and messages are shared with
 * the test thread under one mutex, and a condition variable announces changes. In the other
 * direction, sends, closes and read limits are posted to the I/O thread, so session streams are
 * touched there alone while it runs.
 */
#include "TestWsServer.h"

#include <openssl/ssl.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <condition_variable>
#include <deque>
#include <future>
#include <limits>
#include <mutex>
#include <thread>

namespace wr::match::testing {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

// The TCP layer carries a rate policy: a read limit of zero holds every byte the client
// sends, Pings included, in the socket until reading is allowed again.
using Tcp = beast::basic_stream<tcp, net::any_io_executor, beast::simple_rate_policy>;

struct TestWsServer::Impl {
  // Every pending operation holds a shared pointer to its session, which keeps the stream and
  // buffers alive until the handler has run. When a handshake fails, the handler returns without
  // starting anything new, the last pointer goes and the socket closes.
  struct Session : std::enable_shared_from_this<Session> {
    Session(Impl& s, tcp::socket socket) : server(s), ws(std::move(socket), s.ctx) {}

    void Start() {
      // This deadline covers both the TLS handshake and the reading of the HTTP request, so a
      // stalled client cannot hold the session for good.
      beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(5));
      ws.next_layer().async_handshake(ssl::stream_base::server,
                                      [self = shared_from_this()](beast::error_code ec) { self->OnTls(ec); });
    }
    void OnTls(beast::error_code ec) {
      if (ec) return;
      http::async_read(ws.next_layer(), buffer, request,
                       [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRequest(ec); });
    }
    void OnRequest(beast::error_code ec) {
      if (ec) return;
      // The WebSocket layer brings its own timeouts, set on the next line; the lower stream's
      // deadline has to be off first, or it would cut the open session after five seconds.
      beast::get_lowest_layer(ws).expires_never();
      ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
      // Beast answers Pings by itself; this only counts them. The callback runs as part of a read,
      // so held bytes are not counted until reading resumes. It captures plain `this` because the
      // stream stores it: a shared pointer here would make the session own itself.
      ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
        if (kind != websocket::frame_type::ping) return;
        {
          std::lock_guard lock(server.m);
          ++server.pings;
        }
        server.cv.notify_all();
      });
      const std::string target(request.target());
      // The request was already read by hand to learn its target, so it is passed in and not
      // awaited again. The target is recorded only after a successful accept, which is why the
      // size of `targets` equals the number of WebSocket sessions.
      ws.async_accept(request, [self = shared_from_this(), target](beast::error_code ec) {
        if (ec) return;
        {
          std::lock_guard lock(self->server.m);
          self->server.targets.push_back(target);
          self->server.current = self;
          self->server.sessions.push_back(self);  // kept while no operation is pending
        }
        self->server.cv.notify_all();
        // Reading starts after the session is registered, so a test that has seen a message can
        // already send to its session.
        self->Read();
      });
    }
    void Read() {
      ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }
    void OnRead(beast::error_code ec) {
      if (ec) return;
      {
        std::lock_guard lock(server.m);
        server.messages.push_back(beast::buffers_to_string(buffer.data()));
      }
      server.cv.notify_all();
      // A read appends to the buffer. Without this, the next entry in `messages` would begin with
      // the previous message.
      buffer.consume(buffer.size());
      Read();
    }
    // A WebSocket stream allows one write at a time. The first text starts writing; a second one
    // finds the size at 2 and waits until the handler pops the first. The text stays at the front
    // during its write because the operation refers to its bytes, and adding to the back of a
    // deque does not move them.
    void Queue(std::string text) {
      out.push_back(std::move(text));
      if (out.size() == 1) WriteNext();
    }
    void WriteNext() {
      ws.text(true);
      ws.async_write(net::buffer(out.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        self->out.pop_front();
        if (!ec && !self->out.empty()) self->WriteNext();
      });
    }
    void Close() {
      ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
    }

    Impl& server;
    websocket::stream<beast::ssl_stream<Tcp>> ws;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    std::deque<std::string> out;
  };

  explicit Impl(Options o) : options(std::move(o)), ctx(ssl::context::tls_server) {
    SSL_CTX* native = ctx.native_handle();
    if (options.lowSecurity) SSL_CTX_set_security_level(native, 0);
    // Zero means TLS 1.2 for both limits, so default options offer exactly that version.
    SSL_CTX_set_min_proto_version(native, options.minVersion ? options.minVersion : TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(native, options.maxVersion ? options.maxVersion : TLS1_2_VERSION);
    ctx.use_certificate_chain(net::buffer(options.identity.certPem));
    ctx.use_private_key(net::buffer(options.identity.keyPem), ssl::context::pem);
    acceptor.open(tcp::v4());
    acceptor.set_option(net::socket_base::reuse_address(true));
    // Port 0 lets the system choose a free port, which Port() reads back, so parallel test runs do
    // not collide.
    acceptor.bind(tcp::endpoint(net::ip::make_address("127.0.0.1"), 0));
    acceptor.listen();
    // An accept must be pending before the thread starts, because `run` returns as soon as the
    // context has no work.
    Accept();
    thread = std::thread([this] { ioc.run(); });
  }

  ~Impl() {
    // Once the loop is stopped and the thread joined, no handler can run, so the containers below
    // are cleared without a lock.
    ioc.stop();
    thread.join();
    beast::error_code ignored;
    acceptor.close(ignored);
    silent.clear();
    sessions.clear();
  }

  void Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      if (ec) return;
      {
        std::lock_guard lock(m);
        // Counted before any TLS, so refused handshakes and silent connections are included.
        ++tcpAccepts;
      }
      cv.notify_all();
      // A silent connection is stored, not dropped: destroying the socket would close it, and the
      // client would see an end instead of a server that says nothing.
      if (options.speakTls)
        std::make_shared<Session>(*this, std::move(socket))->Start();
      else
        silent.push_back(std::move(socket));
      Accept();
    });
  }

  // Runs `f` on the I/O thread with the most recently accepted session, or does nothing if there
  // has been none. The lock covers only the lookup, so `f` may lead to code that takes the mutex
  // itself.
  template <class F>
  void OnCurrent(F f) {
    net::post(ioc, [this, f] {
      std::shared_ptr<Session> s;
      {
        std::lock_guard lock(m);
        s = current.lock();
      }
      if (s) f(*s);
    });
  }

  Options options;
  net::io_context ioc;
  ssl::context ctx;
  tcp::acceptor acceptor{ioc};
  std::vector<tcp::socket> silent;  // I/O thread only
  std::thread thread;

  mutable std::mutex m;
  mutable std::condition_variable cv;
  int tcpAccepts = 0;
  int pings = 0;
  std::vector<std::string> targets;
  std::vector<std::string> messages;
  std::weak_ptr<Session> current;
  std::vector<std::shared_ptr<Session>> sessions;
};

TestWsServer::TestWsServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
TestWsServer::~TestWsServer() = default;

unsigned short TestWsServer::Port() const { return impl_->acceptor.local_endpoint().port(); }

std::string TestWsServer::HostPort(const std::string& host) const { return host + ":" + std::to_string(Port()); }

int TestWsServer::TcpAccepts() const {
  std::lock_guard lock(impl_->m);
  return impl_->tcpAccepts;
}

int TestWsServer::WebSocketSessions() const {
  std::lock_guard lock(impl_->m);
  return static_cast<int>(impl_->targets.size());
}

std::vector<std::string> TestWsServer::Targets() const {
  std::lock_guard lock(impl_->m);
  return impl_->targets;
}

std::vector<std::string> TestWsServer::Messages() const {
  std::lock_guard lock(impl_->m);
  return impl_->messages;
}

std::size_t TestWsServer::MessageCount() const {
  std::lock_guard lock(impl_->m);
  return impl_->messages.size();
}

bool TestWsServer::WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit) const {
  // `ready` may take the server's lock itself: test it unlocked, and wake at least every
  // 20 ms in case a notification fell between the test and the wait.
  return wr::testing::Eventually(ready, limit, [this] {
    std::unique_lock lock(impl_->m);
    impl_->cv.wait_for(lock, std::chrono::milliseconds(20));
  });
}

bool TestWsServer::WaitForMessages(std::size_t count, std::chrono::milliseconds limit) const {
  return WaitFor([&] { return MessageCount() >= count; }, limit);
}

// Returns before the text is written. Texts sent from one thread keep their order, since the
// posted calls run in turn and Queue appends.
void TestWsServer::Send(std::string text) {
  impl_->OnCurrent([text = std::move(text)](Impl::Session& s) { s.Queue(text); });
}

void TestWsServer::CloseSession() {
  impl_->OnCurrent([](Impl::Session& s) { s.Close(); });
}

void TestWsServer::SetReading(bool reading) {
  // Applied on the I/O thread before this returns. A new limit governs the next read of
  // the socket; an open limit takes effect at the rate policy's next one-second tick.
  std::promise<void> applied;
  net::post(impl_->ioc, [this, reading, &applied] {
    std::shared_ptr<Impl::Session> s;
    {
      std::lock_guard lock(impl_->m);
      s = impl_->current.lock();
    }
    // Without a session no limit is set, but the promise is still fulfilled so the caller is
    // released.
    if (s)
      beast::get_lowest_layer(s->ws).rate_policy().read_limit(reading ? std::numeric_limits<std::size_t>::max() : 0);
    applied.set_value();
  });
  // Keeps `applied` alive while the posted handler refers to it. Calling this from the I/O thread
  // would block the very thread that has to run the handler.
  applied.get_future().wait();
}

int TestWsServer::PingsReceived() const {
  std::lock_guard lock(impl_->m);
  return impl_->pings;
}

}  // namespace wr::match::testing
