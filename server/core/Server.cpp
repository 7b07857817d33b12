#include "core/Server.h"

#include <openssl/ssl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/Api.h"
#include "core/ConnectionTable.h"
#include "core/HttpUtil.h"
#include "core/Store.h"
#include "core/TlsStream.h"
#include "game/GamePorts.h"

namespace wrs {

namespace beast = boost::beast;
namespace bhttp = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

namespace {

constexpr auto kHandshakeTimeout = std::chrono::seconds(30);
constexpr auto kIdleHttpTimeout = std::chrono::seconds(60);
constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;  // a peer that stops reading is dropped
// Closing an HTTP connection: how long, and how much of what the peer still sends, is
// read and dropped so that our last answer is not lost to a reset.
constexpr auto kLingerTimeout = std::chrono::seconds(5);
constexpr std::size_t kLingerBytes = 8 * 1024 * 1024;
constexpr std::size_t kSinkSize = 16 * 1024;
// Descriptors kept for the server's own files (database, certificates, pipes) when the
// connection limit follows a low RLIMIT_NOFILE.
constexpr std::size_t kReservedDescriptors = 32;
// Pauses before accepting again after accept failed (out of descriptors or memory).
constexpr auto kMinAcceptPause = std::chrono::milliseconds(5);
constexpr auto kMaxAcceptPause = std::chrono::milliseconds(1000);

// Closed by Server::Stop: after it, no thread posts work to the I/O context any more.
struct Gate {
  std::mutex mu;
  bool open = true;
};

struct Shared {
  Api& api;
  Store& store;
  MatchService* match;
  net::thread_pool* apiPool = nullptr;
  ConnectionTable* connections = nullptr;
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

using Slot = std::unique_ptr<ConnectionTable::Slot>;

// One WebSocket connection carrying one STOMP session. Everything runs on the thread of
// the connection's I/O context; other threads reach it through WsPeer, which posts.
class WsSession : public std::enable_shared_from_this<WsSession> {
public:
  WsSession(TlsStream&& stream, Slot slot, Shared& shared, std::string playerId)
      : ws_(std::move(stream)), slot_(std::move(slot)), shared_(shared), playerId_(std::move(playerId)) {}

  ~WsSession() { Finish(); }

  void Run(bhttp::request<bhttp::string_body> req) {
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(bhttp::field::server, "wordrace-server"); }));
    ws_.read_message_max(Server::kMaxMessage);
    ws_.text(true);
    // A ping or pong is traffic too: the game client pings to keep its link alive.
    ws_.control_callback([this](websocket::frame_type, beast::string_view) { slot_->Traffic(); });
    ws_.async_accept(req, beast::bind_front_handler(&WsSession::OnAccept, shared_from_this()));
  }

  void Send(std::string frame) {
    if (closing_ || finished_) return;
    queuedBytes_ += frame.size();
    if (queuedBytes_ > kMaxQueuedBytes) {
      Abort();
      return;
    }
    if (writing_) {
      queue_.push_back(std::move(frame));
      return;
    }
    sending_ = std::move(frame);
    DoWrite();
  }

  void RequestClose() {
    if (closing_ || finished_) return;
    closing_ = true;
    if (!writing_) DoClose();
  }

  auto Executor() { return ws_.get_executor(); }

  // Called by the peer on any thread, before it posts RequestClose: frames read from
  // then on are not delivered, even when their read completes first.
  void MarkCloseAsked() { closeAsked_ = true; }

  std::atomic<int> posted{0};  // frames the peer posted from other threads, not sent yet

private:
  void OnAccept(beast::error_code ec);

  // Messages are read in small pieces: a request of the game is one piece, and an idle
  // session keeps no message buffer while it waits.
  void DoRead() {
    ws_.async_read_some(net::buffer(piece_), beast::bind_front_handler(&WsSession::OnRead, shared_from_this()));
  }

  void OnRead(beast::error_code ec, std::size_t n) {
    if (ec) {
      Finish();
      return;
    }
    slot_->Traffic();
    std::string_view text(piece_.data(), n);
    if (!ws_.is_message_done() || !message_.empty()) {
      message_.append(text);
      if (!ws_.is_message_done()) return DoRead();
      text = message_;
    }
    if (!ws_.got_text()) {
      // STOMP travels as text here; a binary message is a protocol fault.
      closeCode_ = websocket::close_code::unknown_data;
      RequestClose();
    } else if (session_ && !finished_ && !closing_ && !closeAsked_) {
      // After a close was asked for (by the session or for a protocol fault) nothing more
      // reaches the session; reading goes on only to complete the closing handshake. The
      // session reads the message where it lies.
      session_->OnText(text);
    }
    std::string().swap(message_);
    DoRead();
  }

  void DoWrite() {
    writing_ = true;
    ws_.async_write(net::buffer(sending_), beast::bind_front_handler(&WsSession::OnWrite, shared_from_this()));
  }

  void OnWrite(beast::error_code ec, std::size_t) {
    if (ec) {
      writing_ = false;
      Abort();
      return;
    }
    queuedBytes_ -= sending_.size();
    if (next_ < queue_.size() && !finished_) {
      sending_ = std::move(queue_[next_++]);
      DoWrite();
      return;
    }
    // Drained: an idle session keeps no frame and no room for more.
    std::string().swap(sending_);
    std::vector<std::string>().swap(queue_);
    next_ = 0;
    writing_ = false;
    if (closing_) DoClose();
  }

  void DoClose() {
    ws_.async_close(closeCode_, [self = shared_from_this()](beast::error_code) {});
  }

  void Abort() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).close(ignored);
    Finish();
  }

  void Finish() {
    if (finished_) return;
    finished_ = true;
    std::vector<std::string>().swap(queue_);  // the frame being written stays until its write ends
    next_ = 0;
    if (auto s = std::move(session_)) s->OnClosed();
  }

  websocket::stream<TlsStream> ws_;
  Slot slot_;  // a session of its player: closed only beyond the player's sessions, or when quiet at the limit
  Shared& shared_;
  std::string playerId_;
  std::array<char, 512> piece_;
  std::string message_;             // the pieces of a message longer than one
  std::string sending_;             // the frame being written
  std::vector<std::string> queue_;  // frames after it, from next_ on
  std::size_t next_ = 0;
  std::size_t queuedBytes_ = 0;
  bool writing_ = false;
  bool closing_ = false;
  bool finished_ = false;
  std::atomic<bool> closeAsked_{false};
  websocket::close_code closeCode_ = websocket::close_code::normal;
  std::shared_ptr<StompSession> session_;
};

class WsPeer final : public StompPeer {
public:
  WsPeer(const std::shared_ptr<WsSession>& s, std::shared_ptr<Gate> gate)
      : session_(s), executor_(s->Executor()), gate_(std::move(gate)) {}

  // On the connection's own thread (an answer to the frame being read) the frame is
  // queued at once, unless frames posted from other threads are still on their way:
  // they go first, so frames never reorder.
  void SendText(std::string frame) override {
    auto s = session_.lock();
    if (!s) return;
    if (s->posted.load(std::memory_order_acquire) == 0 && OnOwnThread()) {
      s->Send(std::move(frame));
      return;
    }
    std::lock_guard lock(gate_->mu);
    if (!gate_->open) return;
    s->posted.fetch_add(1, std::memory_order_relaxed);
    net::post(executor_, [s = std::move(s), f = std::move(frame)]() mutable {
      s->Send(std::move(f));
      s->posted.fetch_sub(1, std::memory_order_release);
    });
  }

  void Close() override {
    auto s = session_.lock();
    if (!s) return;
    s->MarkCloseAsked();
    std::lock_guard lock(gate_->mu);
    if (!gate_->open) return;
    net::post(executor_, [s = std::move(s)] { s->RequestClose(); });
  }

private:
  bool OnOwnThread() const {
    const auto* ex = executor_.target<net::io_context::executor_type>();
    return ex && ex->running_in_this_thread();
  }

  std::weak_ptr<WsSession> session_;
  net::any_io_executor executor_;
  std::shared_ptr<Gate> gate_;
};

void WsSession::OnAccept(beast::error_code ec) {
  if (ec) {
    Finish();
    return;
  }
  auto peer = std::make_shared<WsPeer>(shared_from_this(), shared_.gate);
  try {
    session_ = shared_.match->OpenSession(playerId_, peer);
  } catch (const std::exception&) { session_.reset(); }
  if (!session_) {
    finished_ = true;
    DoClose();
    return;
  }
  // Closed at once (no closing handshake) when the table makes room with it.
  slot_->Session(playerId_, [weak = weak_from_this(), ex = Executor()] {
    net::post(ex, [weak] {
      if (auto self = weak.lock()) self->Abort();
    });
  });
  DoRead();
}

// One TLS connection speaking HTTP/1.1 until it upgrades or closes.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
  HttpSession(tcp::socket&& socket, ssl::context& ctx, Slot slot, Shared& shared)
      : stream_(std::move(socket), ctx), timer_(stream_.get_executor()), slot_(std::move(slot)), shared_(shared) {}

  // Idle from the moment it is admitted, so it can make room for a newer one even before
  // its own thread takes it up.
  void Run() {
    WaitOnPeer();
    net::dispatch(stream_.get_executor(), beast::bind_front_handler(&HttpSession::Start, shared_from_this()));
  }

private:
  void Start() {
    ExpiresAfter(kHandshakeTimeout);
    stream_.async_handshake(beast::bind_front_handler(&HttpSession::OnHandshake, shared_from_this()));
  }

  void OnHandshake(beast::error_code ec) {
    if (ec) return;
    DoRead();
  }

  void DoRead() {
    parser_.emplace();
    parser_->header_limit(16 * 1024);
    parser_->body_limit(Api::kMaxBody);
    WaitOnPeer();
    ExpiresAfter(kIdleHttpTimeout);
    bhttp::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&HttpSession::OnRead, shared_from_this()));
  }

  void OnRead(beast::error_code ec, std::size_t) {
    slot_->Busy();
    if (ec == bhttp::error::end_of_stream) return CloseGracefully();
    if (ec == bhttp::error::body_limit) return Reply(413, "body too large", false);
    if (ec == bhttp::error::header_limit) return Reply(431, "header too large", false);
    if (ec) {
      if (ec.category() == bhttp::make_error_code(bhttp::error::bad_method).category())
        return Reply(400, "bad request", false);
      return;  // the connection is gone or timed out
    }
    auto req = parser_->release();
    // RFC 9112, 6.1: with a transfer coding other than chunked last, the body's length is
    // unknown; what follows must not be read as another request.
    if (req.find(bhttp::field::transfer_encoding) != req.end() && !req.chunked())
      return Reply(400, "bad transfer-encoding", false);
    if (websocket::is_upgrade(req)) return Upgrade(std::move(req));

    ApiRequest ar;
    ar.method = std::string(req.method_string());
    ar.target = std::string(req.target());
    if (auto it = req.find(bhttp::field::authorization); it != req.end()) ar.authorization = std::string(it->value());
    ar.body = std::move(req.body());
    beast::error_code ignored;
    ar.peer = stream_.next_layer().remote_endpoint(ignored).address().to_string();
    // The API waits on SQLite's fsync: run it off the I/O threads so WebSocket traffic
    // never queues behind a disk write.
    net::post(*shared_.apiPool, [self = shared_from_this(), ar = std::move(ar), keepAlive = req.keep_alive(),
                                 version = req.version()]() mutable {
      auto r = std::make_shared<ApiResponse>(self->shared_.api.Handle(ar));
      net::post(self->stream_.get_executor(), [self, r, keepAlive, version] {
        self->Write(r->status, std::move(r->contentType), std::move(r->body), keepAlive, version);
      });
    });
  }

  void Upgrade(bhttp::request<bhttp::string_body> req) {
    auto target = http::SplitTarget(req.target());
    if (target.path != "/websocket/app/websocket") return Reply(404, "not found", false);
    auto token = http::Param(target.query, "access_token");
    auto player = token ? shared_.store.PlayerForToken(*token) : std::nullopt;
    if (!player) return Reply(401, "unauthorized", false);
    if (!shared_.match) return Reply(503, "match service unavailable", false);
    timer_.cancel();  // the WebSocket keeps time-outs of its own
    std::make_shared<WsSession>(std::move(stream_), std::move(slot_), shared_, *player)->Run(std::move(req));
  }

  void Reply(int status, const char* message, bool keepAlive) {
    std::string body = std::string("{\"error\":\"") + message + "\"}";
    Write(status, "application/json; charset=utf-8", std::move(body), keepAlive, 11);
  }

  void Write(int status, std::string contentType, std::string body, bool keepAlive, unsigned version) {
    res_ = {};
    res_.version(version);
    res_.result(static_cast<unsigned>(status));
    res_.set(bhttp::field::server, "wordrace-server");
    res_.set(bhttp::field::content_type, contentType);
    res_.set(bhttp::field::cache_control, "no-store");
    res_.set("X-Content-Type-Options", "nosniff");
    res_.keep_alive(keepAlive);
    res_.body() = std::move(body);
    res_.prepare_payload();
    bhttp::async_write(stream_, res_, beast::bind_front_handler(&HttpSession::OnWrite, shared_from_this(), keepAlive));
  }

  void OnWrite(bool keepAlive, beast::error_code ec, std::size_t) {
    if (ec) return;
    if (!keepAlive) return CloseGracefully();
    DoRead();
  }

  // Our close_notify and FIN go out; then whatever the peer still sends (the rest of a
  // body refused before it was read) is read and dropped until it closes, within bounds.
  // Closing with unread data would make TCP send a reset, which can destroy the answer
  // before the peer reads it.
  void CloseGracefully() {
    WaitOnPeer();
    ExpiresAfter(kLingerTimeout);
    stream_.async_close_notify([self = shared_from_this()](beast::error_code) {
      beast::error_code ignored;
      self->stream_.next_layer().shutdown(tcp::socket::shutdown_send, ignored);
      self->sink_ = std::make_unique<char[]>(kSinkSize);
      self->Drain(0);
    });
  }

  void Drain(std::size_t dropped) {
    if (dropped >= kLingerBytes) return;  // the socket closes with the session
    stream_.next_layer().async_read_some(net::buffer(sink_.get(), kSinkSize),
                                         [self = shared_from_this(), dropped](beast::error_code ec, std::size_t n) {
                                           if (!ec) self->Drain(dropped + n);
                                         });
  }

  // Until the peer speaks this connection is idle: the table may close it to make room
  // for a new one. Closing the socket ends the operation waiting on it.
  void WaitOnPeer() {
    slot_->Idle([weak = weak_from_this(), ex = stream_.get_executor()] {
      net::post(ex, [weak] {
        beast::error_code ignored;
        if (auto self = weak.lock()) self->stream_.next_layer().close(ignored);
      });
    });
  }

  // When the time is up the socket is closed, which ends the operation waiting on it.
  // The timer does not keep the session alive.
  void ExpiresAfter(std::chrono::steady_clock::duration d) {
    timer_.expires_after(d);
    timer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
      if (ec) return;
      auto self = weak.lock();
      if (!self || self->timer_.expiry() > std::chrono::steady_clock::now()) return;
      beast::error_code ignored;
      self->stream_.next_layer().close(ignored);
    });
  }

  TlsStream stream_;
  net::steady_timer timer_;
  Slot slot_;
  Shared& shared_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  bhttp::response<bhttp::string_body> res_;
  std::unique_ptr<char[]> sink_;  // only while closing
};

}  // namespace

struct Server::Impl {
  Impl(ServerOptions o, Api& api, Store& store, MatchService* match)
      : options(std::move(o)), shared{api, store, match} {
    shared.apiPool = &*apiPool;
    shared.connections = &connections;
  }

  // One I/O context per thread, each connection on one of them: a connection's handlers
  // never meet another thread's, and the threads share no scheduler lock. By default one
  // network thread per CPU the process may run on, less one for the storage thread (it
  // holds up every match that starts or ends), and at most 4.
  static std::vector<std::unique_ptr<net::io_context>> MakeContexts(int threads) {
    int n = threads;
    if (n <= 0) {
      cpu_set_t cpus;
      const int usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus)
                                                                       : static_cast<int>(std::thread::hardware_concurrency());
      n = std::clamp(usable - 1, 1, 4);
    }
    std::vector<std::unique_ptr<net::io_context>> out;
    for (int i = 0; i < n; ++i) out.push_back(std::make_unique<net::io_context>(1));
    return out;
  }

  using WorkGuard = net::executor_work_guard<net::io_context::executor_type>;

  ServerOptions options;
  ConnectionTable connections{options.quietSession};
  Shared shared;
  ssl::context ctx{ssl::context::tls_server};
  std::vector<std::unique_ptr<net::io_context>> contexts = MakeContexts(options.threads);
  std::vector<WorkGuard> work;  // each context runs until Stop, with or without connections
  std::size_t nextContext = 0;  // where the next connection goes (accepts run on the first)
  std::optional<tcp::acceptor> acceptor{std::in_place, *contexts.front()};
  std::optional<net::thread_pool> apiPool{std::in_place, 2};
  std::vector<std::thread> threads;
  std::optional<net::steady_timer> acceptRetry{std::in_place, *contexts.front()};
  std::chrono::milliseconds acceptPause{0};
  std::atomic<unsigned short> port{0};
  bool stopped = false;

  void Accept() {
    auto& target = *contexts[nextContext++ % contexts.size()];
    acceptor->async_accept(target.get_executor(), [this](beast::error_code ec, tcp::socket socket) {
      if (ec == net::error::operation_aborted || !acceptor->is_open()) return;
      if (ec) return AcceptLater();
      acceptPause = {};
      // With every place taken by a busy or authenticated connection, the new one is
      // refused: its socket closes here.
      if (Slot slot = connections.Admit(ConnectionLimit())) {
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<HttpSession>(std::move(socket), ctx, std::move(slot), shared)->Run();
      }
      Accept();
    });
  }

  // The setting, or fewer when the descriptor limit (read each time: it may be changed
  // while the server runs) leaves less room: connections never take the descriptors the
  // server needs for its own files.
  std::size_t ConnectionLimit() const {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return options.maxConnections;
    const auto room = files.rlim_cur > kReservedDescriptors ? files.rlim_cur - kReservedDescriptors : 1;
    return std::min<std::size_t>(options.maxConnections, room);
  }

  // Accept failed, mostly for want of descriptors (EMFILE, ENFILE). Trying again at once
  // would fail again and spin: close the connection idle longest and try again after a
  // pause that grows while the failures go on.
  void AcceptLater() {
    connections.CloseOldestIdle();
    acceptPause = std::clamp(acceptPause * 2, std::chrono::milliseconds(kMinAcceptPause),
                             std::chrono::milliseconds(kMaxAcceptPause));
    acceptRetry->expires_after(acceptPause);
    acceptRetry->async_wait([this](beast::error_code ec) {
      if (!ec && acceptor->is_open()) Accept();
    });
  }
};

Server::Server(ServerOptions options, Api& api, Store& store, MatchService* match)
    : impl_(std::make_unique<Impl>(std::move(options), api, store, match)) {}

Server::~Server() { Stop(); }

void Server::Start() {
  auto& ctx = impl_->ctx;
  ctx.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                  ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
  SSL_CTX* native = ctx.native_handle();
  SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
  SSL_CTX_set_cipher_list(native, "ECDHE+AESGCM:ECDHE+CHACHA20");
  // X25519 first: the fastest exchange, and the smallest keys, which a connection keeps
  // for its life. The NIST curves stay, so that a client offering one of them first gets
  // no extra round trip.
  SSL_CTX_set1_groups_list(native, "X25519:P-256:P-384:P-521");
  SSL_CTX_set_mode(native, SSL_MODE_RELEASE_BUFFERS);  // idle connections keep no buffers
  ctx.use_certificate_chain_file(impl_->options.certFile.string());
  ctx.use_private_key_file(impl_->options.keyFile.string(), ssl::context::pem);

  tcp::endpoint endpoint(net::ip::make_address(impl_->options.address), impl_->options.port);
  auto& acc = *impl_->acceptor;
  acc.open(endpoint.protocol());
  acc.set_option(net::socket_base::reuse_address(true));
  acc.bind(endpoint);
  acc.listen(net::socket_base::max_listen_connections);
  impl_->port = acc.local_endpoint().port();
  impl_->Accept();

  for (auto& c : impl_->contexts) {
    impl_->work.emplace_back(c->get_executor());
    impl_->threads.emplace_back([ioc = c.get()] {
      pthread_setname_np(pthread_self(), "wrs-io");  // a name that ps, top and perf show
      ioc->run();
    });
  }
}

unsigned short Server::Port() const { return impl_->port; }

void Server::Stop() {
  if (impl_->stopped) return;
  impl_->stopped = true;
  {
    std::lock_guard lock(impl_->shared.gate->mu);
    impl_->shared.gate->open = false;
  }
  for (auto& c : impl_->contexts) c->stop();
  for (auto& t : impl_->threads)
    if (t.joinable()) t.join();
  impl_->threads.clear();
  impl_->apiPool->stop();
  impl_->apiPool->join();
  impl_->apiPool.reset();  // requests never run hold connections of the context below
  beast::error_code ignored;
  impl_->acceptor->close(ignored);
  impl_->acceptor.reset();
  impl_->acceptRetry.reset();
  // Destroying the context destroys every connection still open: each live session gets
  // its OnClosed here, before Stop returns.
  impl_->work.clear();
  impl_->contexts.clear();
}

}  // namespace wrs
