#include "match/WebSocketClient.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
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
#include <random>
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
  // Opening: the handshakes are done and the open handler runs; the link counts as
  // connecting until it returns, so whoever sees it open also sees what the handler did.
  enum class State { Closed, Connecting, Opening, Open, Closing };

  // One connection attempt and, if it opens, the connection. Once its I/O thread runs,
  // its members are touched only by that thread (or by the owner after it ended).
  struct Session {
    Session(Impl& owner, ssl::context& ctx) : impl(owner), ws(ioc, ctx) {}

    // The handshakes as named steps, each leaving early on an error; the deadline covers
    // them all.
    void StartConnect(const std::string& host, const std::string& port);
    void OnResolve(beast::error_code ec, const tcp::resolver::results_type& results);
    void OnTcpConnect(beast::error_code ec);
    void OnTlsHandshake(beast::error_code ec);
    void OnWsHandshake(beast::error_code ec);
    void OnDeadline(beast::error_code ec);
    // Ends the attempt: `reason` is reported unless the owner abandoned it.
    void EndAttempt(const std::string& reason);
    void Abandon();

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
    net::steady_timer deadline{ioc};
    std::string hostPort, target;
    bool attemptEnded = false;  // the handshakes succeeded, failed or were abandoned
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
  // The handshakes' outcome, on the I/O thread.
  bool Opened(Session& s);
  void ConnectFailed(const std::string& reason);
  void BackOff();  // under the lock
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

void WebSocketClient::Impl::Session::StartConnect(const std::string& host, const std::string& port) {
  deadline.expires_after(std::chrono::duration_cast<SteadyClock::duration>(impl.options.connectTimeout));
  deadline.async_wait([this](beast::error_code ec) { OnDeadline(ec); });
  resolver.async_resolve(
      host, port, [this](beast::error_code ec, const tcp::resolver::results_type& results) { OnResolve(ec, results); });
}

void WebSocketClient::Impl::Session::OnResolve(beast::error_code ec, const tcp::resolver::results_type& results) {
  if (attemptEnded) return;
  if (ec) return EndAttempt("resolve failed: " + ec.message());
  beast::get_lowest_layer(ws).async_connect(results,
                                            [this](beast::error_code ec, const tcp::endpoint&) { OnTcpConnect(ec); });
}

void WebSocketClient::Impl::Session::OnTcpConnect(beast::error_code ec) {
  if (attemptEnded) return;
  if (ec) return EndAttempt("connect failed: " + ec.message());
  ws.next_layer().async_handshake(ssl::stream_base::client, [this](beast::error_code ec) { OnTlsHandshake(ec); });
}

void WebSocketClient::Impl::Session::OnTlsHandshake(beast::error_code ec) {
  if (attemptEnded) return;
  if (ec) {
    std::string reason = "TLS handshake failed: " + ec.message();
    const long verify = SSL_get_verify_result(ws.next_layer().native_handle());
    if (verify != X509_V_OK) reason += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
    return EndAttempt(reason);
  }
  ws.async_handshake(hostPort, target, [this](beast::error_code ec) { OnWsHandshake(ec); });
}

void WebSocketClient::Impl::Session::OnWsHandshake(beast::error_code ec) {
  if (attemptEnded) return;
  if (ec) return EndAttempt("WebSocket handshake failed: " + ec.message());
  attemptEnded = true;
  deadline.cancel();
  if (!impl.Opened(*this)) {
    // The owner gave up on this attempt while its last step was finishing.
    closing = true;
    CloseSocket();
    return;
  }
  StartRead();
}

void WebSocketClient::Impl::Session::OnDeadline(beast::error_code ec) {
  if (ec || attemptEnded) return;  // cancelled: the attempt ended before its deadline
  EndAttempt("connect timed out after " + std::to_string(impl.options.connectTimeout.count()) + " ms");
}

void WebSocketClient::Impl::Session::EndAttempt(const std::string& reason) {
  attemptEnded = true;
  closing = true;
  deadline.cancel();
  resolver.cancel();
  CloseSocket();  // what is still under way finishes with an error and the loop runs dry
  impl.ConnectFailed(reason);
}

void WebSocketClient::Impl::Session::Abandon() {
  if (attemptEnded) {
    BeginClose();
    return;
  }
  attemptEnded = true;
  closing = true;
  deadline.cancel();
  resolver.cancel();
  CloseSocket();
}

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
  s->attemptEnded = true;
  s->CloseSocket();
  s->resolver.cancel();
  s->deadline.cancel();
  s->ioc.restart();
  s->ioc.poll();
}

bool WebSocketClient::Impl::Connect(const std::string& hostPort, const std::string& target) {
  std::unique_ptr<Session> old;
  {
    std::lock_guard lock(m);
    if (state != State::Closed) return false;
    if (SteadyClock::now() < retryAt) return false;
    state = State::Connecting;
    old = std::move(session);
  }
  Reap(std::move(old));  // an attempt or connection that ended on its own: its thread is ending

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

  if (!failure.empty()) {
    {
      std::lock_guard lock(m);
      state = State::Closed;
      BackOff();
    }
    if (handlers.onError) handlers.onError(failure);
    return false;
  }

  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = std::chrono::duration_cast<SteadyClock::duration>(options.connectTimeout);
  timeouts.idle_timeout = websocket::stream_base::none();
  timeouts.keep_alive_pings = false;
  s->ws.set_option(timeouts);
  s->ws.read_message_max(options.maxMessageBytes);
  s->ws.control_callback([this](websocket::frame_type kind, beast::string_view payload) {
    if (kind == websocket::frame_type::pong) OnPong(payload);
  });
  s->hostPort = hostPort;
  s->target = target;

  // The handshakes run on the I/O thread, so the caller's frame goes on at once.
  Session* raw = s.get();
  raw->StartConnect(host, port);
  {
    std::lock_guard lock(m);
    session = std::move(s);
  }
  raw->thread = std::thread([this, raw] {
    raw->ioc.run();
    std::lock_guard lock(m);
    raw->threadDone = true;
    cv.notify_all();
  });
  return true;
}

bool WebSocketClient::Impl::Opened(Session& s) {
  {
    std::lock_guard lock(m);
    if (state != State::Connecting || session.get() != &s) return false;
    backoff = std::chrono::milliseconds::zero();
    retryAt = {};
    state = State::Opening;
  }
  // Runs before the first read starts. Its frames are queued at once (Send dispatches
  // on this thread), ahead of any request another thread sends meanwhile.
  if (handlers.onOpen) handlers.onOpen();
  std::lock_guard lock(m);
  if (state != State::Opening) return false;  // the owner closed it meanwhile
  state = State::Open;
  cv.notify_all();
  return true;
}

void WebSocketClient::Impl::ConnectFailed(const std::string& reason) {
  {
    std::lock_guard lock(m);
    if (state != State::Connecting) return;  // the owner abandoned the attempt
  }
  // Still connecting while the handler runs: whoever sees the attempt over sees its report.
  if (handlers.onError) handlers.onError(reason);
  std::lock_guard lock(m);
  if (state != State::Connecting) return;
  state = State::Closed;
  BackOff();
  cv.notify_all();
}

void WebSocketClient::Impl::BackOff() {
  backoff = backoff <= std::chrono::milliseconds::zero() ? options.retryBackoffMin
                                                         : std::min(backoff * 2, options.retryBackoffMax);
  // Jitter: clients that lost one server at once spread their returns.
  static thread_local std::minstd_rand random{std::random_device{}()};
  const auto spread = backoff.count() / 2;
  const auto cut = spread > 0 ? std::uniform_int_distribution<long long>(0, spread)(random) : 0;
  retryAt = SteadyClock::now() + backoff - std::chrono::milliseconds(cut);
}

void WebSocketClient::Impl::Close(bool notify) {
  std::unique_ptr<Session> s;
  bool wasOpen = false;
  {
    std::unique_lock lock(m);
    if (state == State::Closing) return;
    if (!session) return;
    wasOpen = state == State::Open || state == State::Opening;
    state = State::Closing;
    cv.notify_all();
    Session* raw = session.get();
    if (raw->thread.joinable() && !raw->threadDone) {
      // An attempt under way is abandoned; an open link closes normally.
      net::post(raw->ioc, [raw] { raw->Abandon(); });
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
  return impl_->state == Impl::State::Connecting || impl_->state == Impl::State::Opening;
}

bool WebSocketClient::Send(std::string text) {
  std::lock_guard lock(impl_->m);
  const bool open = impl_->state == Impl::State::Open || impl_->state == Impl::State::Opening;
  if (!open || !impl_->session) return false;
  Impl::Session* raw = impl_->session.get();
  net::dispatch(raw->ioc, [raw, text = std::move(text)]() mutable { raw->Queue({false, std::move(text)}); });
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
