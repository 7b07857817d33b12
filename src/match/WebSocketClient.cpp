#include "match/WebSocketClient.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace wr::match {

namespace beast = boost::beast;
namespace net = boost::asio;
namespace ssl = net::ssl;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

namespace {

using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// "host:port", "[v6]:port" or a bare host (port 443).
void SplitHostPort(const std::string& hostPort, std::string& host, std::string& port) {
  if (!hostPort.empty() && hostPort.front() == '[') {
    const auto close = hostPort.find(']');
    if (close != std::string::npos) {
      host = hostPort.substr(1, close - 1);
      port = close + 2 <= hostPort.size() && hostPort[close + 1] == ':' ? hostPort.substr(close + 2) : "443";
      if (port.empty()) port = "443";
      return;
    }
  }
  const auto colon = hostPort.rfind(':');
  if (colon == std::string::npos || hostPort.find(':') != colon) {
    host = hostPort;
    port = "443";
    return;
  }
  host = hostPort.substr(0, colon);
  port = hostPort.substr(colon + 1);
  if (port.empty()) port = "443";
}

struct Outgoing {
  bool ping = false;
  std::string text;  // the message, or the Ping payload
};

}  // namespace

struct WebSocketClient::Impl {
  enum class State { Closed, Connecting, Open, Closing };

  // One connection attempt and, if it opens, the connection. After the handshake its
  // members are touched only by its I/O thread (or by the owner after that thread ended).
  struct Session {
    Session(Impl& owner, ssl::context& ctx) : impl(owner), ws(ioc, ctx) {}

    void StartRead();
    void OnRead(beast::error_code ec);
    void Queue(Outgoing item);
    void WriteNext();
    void OnWritten(beast::error_code ec);
    void BeginClose();
    void StartClose();
    void CloseSocket() {
      beast::error_code ignored;
      beast::get_lowest_layer(ws).socket().close(ignored);
    }

    Impl& impl;
    net::io_context ioc;  // declared first: destroyed after the stream that uses it
    tcp::resolver resolver{ioc};
    Stream ws;
    beast::flat_buffer buffer;
    std::deque<Outgoing> queue;
    bool writing = false;
    bool closing = false;  // the owner asked for a normal closure
    bool closeStarted = false;
    bool failed = false;
    std::thread thread;
    bool threadDone = false;  // guarded by impl.m
  };

  Impl(Options o, LinkHandlers h) : options(std::move(o)), handlers(std::move(h)), ctx(ssl::context::tls_client) {
    SSL_CTX* native = ctx.native_handle();
    SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(native, TLS1_2_VERSION);
    ctx.set_verify_mode(ssl::verify_peer);
    beast::error_code ec;
    if (options.caFile.empty())
      ctx.set_default_verify_paths(ec);
    else
      ctx.load_verify_file(options.caFile, ec);
    if (ec) trustError = "the trusted certificates could not be loaded: " + ec.message();
  }

  bool Connect(const std::string& hostPort, const std::string& target);
  void Close(bool notify);
  void Reap(std::unique_ptr<Session> s);
  // The link ended on its own (server close, network loss, a failed write); I/O thread.
  void Lost(beast::error_code ec, bool serverClosed);
  void OnPong(beast::string_view payload);

  Options options;
  LinkHandlers handlers;
  ssl::context ctx;
  std::string trustError;

  mutable std::mutex m;
  std::condition_variable cv;  // pongs, state changes, the end of the I/O thread
  State state = State::Closed;
  std::unique_ptr<Session> session;
  std::uint64_t pingSeq = 0;
  std::uint64_t pongSeq = 0;
  SteadyClock::time_point retryAt{};
  std::chrono::milliseconds backoff{0};
};

// ---- Session: runs on the I/O thread ----

void WebSocketClient::Impl::Session::StartRead() {
  ws.async_read(buffer, [this](beast::error_code ec, std::size_t) { OnRead(ec); });
}

void WebSocketClient::Impl::Session::OnRead(beast::error_code ec) {
  if (ec) {
    if (!closing && !failed) {
      failed = true;
      impl.Lost(ec, ec == websocket::error::closed);
    }
    // The read is the session's last operation: end the loop now rather than wait for
    // the stream's own timers, whose handlers are dropped with the I/O context.
    CloseSocket();
    ioc.stop();
    return;
  }
  std::string text = beast::buffers_to_string(buffer.data());
  buffer.consume(buffer.size());
  if (closing) return;
  if (impl.handlers.onMessage) impl.handlers.onMessage(text);
  StartRead();
}

void WebSocketClient::Impl::Session::Queue(Outgoing item) {
  if (closing || failed) return;
  queue.push_back(std::move(item));
  if (!writing) WriteNext();
}

void WebSocketClient::Impl::Session::WriteNext() {
  if (queue.empty()) {
    if (closing) StartClose();
    return;
  }
  writing = true;
  Outgoing& front = queue.front();
  if (front.ping) {
    ws.async_ping(websocket::ping_data(front.text.c_str()), [this](beast::error_code ec) { OnWritten(ec); });
  } else {
    ws.text(true);
    ws.async_write(net::buffer(front.text), [this](beast::error_code ec, std::size_t) { OnWritten(ec); });
  }
}

void WebSocketClient::Impl::Session::OnWritten(beast::error_code ec) {
  writing = false;
  queue.pop_front();
  if (ec) {
    queue.clear();
    if (!closing && !failed) {
      failed = true;
      impl.Lost(ec, false);
    }
    CloseSocket();
    return;
  }
  WriteNext();
}

void WebSocketClient::Impl::Session::BeginClose() {
  if (closing) return;
  closing = true;
  if (failed) {
    CloseSocket();
    return;
  }
  if (!writing) StartClose();  // otherwise the queue is flushed first
}

void WebSocketClient::Impl::Session::StartClose() {
  if (closeStarted) return;
  closeStarted = true;
  // The closing handshake gets its own, shorter limit: a peer that stopped reading must
  // not hold the owner's thread for long.
  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout =
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(impl.options.closeTimeout);
  timeouts.idle_timeout = websocket::stream_base::none();
  timeouts.keep_alive_pings = false;
  ws.set_option(timeouts);
  ws.async_close(websocket::close_code::normal, [this](beast::error_code) { CloseSocket(); });
}

// ---- Impl: owner thread ----

void WebSocketClient::Impl::Lost(beast::error_code ec, bool serverClosed) {
  bool report = false;
  {
    std::lock_guard lock(m);
    if (state == State::Open) {
      state = State::Closed;
      report = true;
    }
    cv.notify_all();
  }
  if (!report) return;
  if (!serverClosed && handlers.onError) handlers.onError("connection lost: " + ec.message());
  if (handlers.onClose) handlers.onClose();
}

void WebSocketClient::Impl::OnPong(beast::string_view payload) {
  std::uint64_t seq = 0;
  const auto [end, err] = std::from_chars(payload.data(), payload.data() + payload.size(), seq);
  if (err != std::errc() || end != payload.data() + payload.size()) return;
  std::lock_guard lock(m);
  if (seq <= pingSeq && seq > pongSeq) {
    pongSeq = seq;
    cv.notify_all();
  }
}

void WebSocketClient::Impl::Reap(std::unique_ptr<Session> s) {
  if (!s) return;
  if (s->thread.joinable()) s->thread.join();
  // Whatever is still pending completes here with an error, on this thread.
  s->closing = true;
  s->CloseSocket();
  s->resolver.cancel();
  s->ioc.restart();
  s->ioc.poll();
}

bool WebSocketClient::Impl::Connect(const std::string& hostPort, const std::string& target) {
  std::unique_ptr<Session> old;
  {
    std::lock_guard lock(m);
    if (state == State::Open) return true;
    if (state != State::Closed) return false;
    if (SteadyClock::now() < retryAt) return false;
    state = State::Connecting;
    old = std::move(session);
  }
  Reap(std::move(old));  // a connection that ended on its own: its thread has finished

  auto s = std::make_unique<Session>(*this, ctx);
  std::string host, port;
  SplitHostPort(hostPort, host, port);
  std::string failure = trustError;

  if (failure.empty()) {
    SSL* ssl = s->ws.next_layer().native_handle();
    beast::error_code ipError;
    net::ip::make_address(host, ipError);
    const bool isIp = !ipError;
    int ok = 1;
    if (isIp) {
      ok = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str());
    } else {
      SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
      ok = SSL_set1_host(ssl, host.c_str()) && SSL_set_tlsext_host_name(ssl, host.c_str());
    }
    if (ok != 1) failure = "the host name " + host + " cannot be verified";
  }

  if (failure.empty()) {
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(options.connectTimeout);
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    s->ws.set_option(timeouts);
    s->ws.read_message_max(options.maxMessageBytes);
    s->ws.control_callback([this](websocket::frame_type kind, beast::string_view payload) {
      if (kind == websocket::frame_type::pong) OnPong(payload);
    });

    // The handshakes as named steps, each leaving early on an error.
    std::optional<std::string> outcome;  // empty text: open
    Session* raw = s.get();
    auto fail = [&outcome, raw](const char* step, beast::error_code ec, SSL* ssl) {
      std::string reason = std::string(step) + " failed: " + ec.message();
      if (ssl) {
        const long verify = SSL_get_verify_result(ssl);
        if (verify != X509_V_OK) reason += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
      }
      outcome = reason;
      raw->ioc.stop();
    };
    raw->resolver.async_resolve(host, port, [&, raw](beast::error_code ec, tcp::resolver::results_type results) {
      if (ec) return fail("resolve", ec, nullptr);
      beast::get_lowest_layer(raw->ws).async_connect(results, [&, raw](beast::error_code ec, const tcp::endpoint&) {
        if (ec) return fail("connect", ec, nullptr);
        raw->ws.next_layer().async_handshake(ssl::stream_base::client, [&, raw](beast::error_code ec) {
          if (ec) return fail("TLS handshake", ec, raw->ws.next_layer().native_handle());
          raw->ws.async_handshake(hostPort, target, [&, raw](beast::error_code ec) {
            if (ec) return fail("WebSocket handshake", ec, nullptr);
            outcome = std::string();
            raw->ioc.stop();
          });
        });
      });
    });
    raw->ioc.run_for(options.connectTimeout);
    if (!outcome) {
      // The deadline passed: cancel what is under way and let it finish with an error.
      raw->resolver.cancel();
      raw->CloseSocket();
      raw->ioc.restart();
      raw->ioc.poll();
      outcome = "connect timed out after " + std::to_string(options.connectTimeout.count()) + " ms";
    }
    failure = *outcome;
  }

  if (!failure.empty()) {
    s->closing = true;
    s->CloseSocket();
    s->ioc.restart();
    s->ioc.poll();
    s.reset();
    {
      std::lock_guard lock(m);
      state = State::Closed;
      backoff = backoff <= std::chrono::milliseconds::zero() ? options.retryBackoffMin
                                                             : std::min(backoff * 2, options.retryBackoffMax);
      retryAt = SteadyClock::now() + backoff;
      cv.notify_all();
    }
    if (handlers.onError) handlers.onError(failure);
    return false;
  }

  Session* raw = s.get();
  raw->ioc.restart();
  {
    std::lock_guard lock(m);
    backoff = std::chrono::milliseconds::zero();
    retryAt = {};
    session = std::move(s);
    state = State::Open;
  }
  // The open handler's frames wait in the I/O context until the I/O thread runs it.
  if (handlers.onOpen) handlers.onOpen();
  raw->StartRead();
  raw->thread = std::thread([this, raw] {
    raw->ioc.run();
    std::lock_guard lock(m);
    raw->threadDone = true;
    cv.notify_all();
  });
  return true;
}

void WebSocketClient::Impl::Close(bool notify) {
  std::unique_ptr<Session> s;
  bool wasOpen = false;
  {
    std::unique_lock lock(m);
    if (state == State::Connecting || state == State::Closing) return;
    if (!session) return;
    wasOpen = state == State::Open;
    state = State::Closing;
    cv.notify_all();
    Session* raw = session.get();
    if (raw->thread.joinable() && !raw->threadDone) {
      net::post(raw->ioc, [raw] { raw->BeginClose(); });
      // Bounded: if the peer never finishes the closing handshake, stop the loop.
      const auto limit = options.closeTimeout + std::chrono::seconds(1);
      if (!cv.wait_for(lock, limit, [raw] { return raw->threadDone; })) raw->ioc.stop();
    }
    s = std::move(session);
  }
  Reap(std::move(s));
  {
    std::lock_guard lock(m);
    state = State::Closed;
    cv.notify_all();
  }
  if (notify && wasOpen && handlers.onClose) handlers.onClose();
}

// ---- WebSocketClient ----

WebSocketClient::WebSocketClient(Options options, LinkHandlers handlers)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handlers))) {}

WebSocketClient::~WebSocketClient() {
  // The owner closes first (its handlers use it); this only makes sure the thread ends.
  impl_->Close(false);
}

bool WebSocketClient::Connect(const std::string& hostPort, const std::string& target) {
  return impl_->Connect(hostPort, target);
}

bool WebSocketClient::IsOpen() const {
  std::lock_guard lock(impl_->m);
  return impl_->state == Impl::State::Open;
}

bool WebSocketClient::IsConnecting() const {
  std::lock_guard lock(impl_->m);
  return impl_->state == Impl::State::Connecting;
}

bool WebSocketClient::Send(std::string text) {
  std::lock_guard lock(impl_->m);
  if (impl_->state != Impl::State::Open || !impl_->session) return false;
  Impl::Session* raw = impl_->session.get();
  net::post(raw->ioc, [raw, text = std::move(text)]() mutable { raw->Queue({false, std::move(text)}); });
  return true;
}

bool WebSocketClient::Ping(std::chrono::milliseconds wait) {
  std::unique_lock lock(impl_->m);
  if (impl_->state != Impl::State::Open || !impl_->session) return false;
  const std::uint64_t seq = ++impl_->pingSeq;
  Impl::Session* raw = impl_->session.get();
  net::post(raw->ioc, [raw, seq] { raw->Queue({true, std::to_string(seq)}); });
  impl_->cv.wait_for(lock, wait, [&] { return impl_->pongSeq >= seq || impl_->state != Impl::State::Open; });
  return impl_->pongSeq >= seq;
}

void WebSocketClient::Close() { impl_->Close(true); }

}  // namespace wr::match
