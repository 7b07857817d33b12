#include "core/TlsStream.h"

#include <openssl/err.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace wrs {

namespace {

namespace net = boost::asio;

using Inbox = TlsStream::Inbox;

// The stream's BIO: it writes with send and MSG_NOSIGNAL, so a peer that resets never
// raises SIGPIPE (OpenSSL's own socket BIO uses write()), and reads from the inbox.
int SockWrite(BIO* b, const char* data, int len) {
  BIO_clear_retry_flags(b);
  ssize_t n = ::send(static_cast<Inbox*>(BIO_get_data(b))->fd, data, static_cast<std::size_t>(len), MSG_NOSIGNAL);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_write(b);
  return static_cast<int>(n);
}

// An empty inbox asks OpenSSL to wait, unless the socket has ended (0: the end).
int SockRead(BIO* b, char* data, int len) {
  BIO_clear_retry_flags(b);
  Inbox& in = *static_cast<Inbox*>(BIO_get_data(b));
  if (in.size() == 0) {
    if (in.closed) return 0;
    BIO_set_retry_read(b);
    return -1;
  }
  const std::size_t n = std::min(in.size(), static_cast<std::size_t>(len));
  std::memcpy(data, in.bytes.data() + in.at, n);
  in.at += n;
  if (in.size() == 0) {  // nothing kept while the connection waits
    std::string().swap(in.bytes);
    in.at = 0;
  }
  return static_cast<int>(n);
}

// OpenSSL flushes the BIO during the handshake and needs a positive answer. Nothing is buffered
// here, so a flush succeeds at once.
long SockCtrl(BIO*, int cmd, long, void*) { return cmd == BIO_CTRL_FLUSH ? 1 : 0; }

int SockCreate(BIO* b) {
  BIO_set_init(b, 1);
  return 1;
}

BIO_METHOD* SockMethod() {
  static BIO_METHOD* method = [] {
    int index = BIO_get_new_index();
    BIO_METHOD* m = index < 0 ? nullptr : BIO_meth_new(index | BIO_TYPE_SOURCE_SINK, "wrs socket");
    if (!m) throw std::runtime_error("BIO_meth_new failed");
    BIO_meth_set_write(m, SockWrite);
    BIO_meth_set_read(m, SockRead);
    BIO_meth_set_ctrl(m, SockCtrl);
    BIO_meth_set_create(m, SockCreate);
    return m;
  }();
  return method;
}

}  // namespace

TlsStream::TlsStream(tcp::socket&& socket, net::ssl::context& ctx)
    : socket_(std::move(socket)), inbox_(std::make_unique<Inbox>()) {
  socket_.native_non_blocking(true);
  inbox_->fd = socket_.native_handle();
  ssl_.reset(SSL_new(ctx.native_handle()));
  if (!ssl_) throw std::runtime_error("SSL_new failed");
  BIO* bio = BIO_new(SockMethod());
  if (!bio) throw std::runtime_error("BIO_new failed");
  BIO_set_data(bio, inbox_.get());
  SSL_set_bio(ssl_.get(), bio, bio);
  SSL_set_mode(ssl_.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  SSL_set_accept_state(ssl_.get());
}

// Waiting for ciphertext: the stream reads the socket into the inbox, unless another of its
// operations does that already (a close beside a read); then it waits for that.
TlsStream::Need TlsStream::Receive() const { return inbox_->receiving ? Need::readable : Need::receive; }

int TlsStream::Step(Kind kind, net::mutable_buffer buf, std::size_t& n, Need& need, error_code& ec) {
  // Once closed, the descriptor number may already belong to another connection.
  if (!socket_.is_open()) {
    ec = net::error::bad_descriptor;
    return -1;
  }
  SSL* s = ssl_.get();
  // Nothing to read yet: OpenSSL is not asked (it would set up a record buffer and keep it
  // while the connection waits).
  if (kind == Kind::read && inbox_->size() == 0 && !inbox_->closed && !SSL_has_pending(s)) {
    need = Receive();
    return 0;
  }
  ERR_clear_error();
  errno = 0;
  int r = 0;
  switch (kind) {
    case Kind::handshake: r = SSL_do_handshake(s); break;
    case Kind::read: r = SSL_read_ex(s, buf.data(), buf.size(), &n); break;
    case Kind::write: r = SSL_write_ex(s, buf.data(), buf.size(), &n); break;
    case Kind::shutdown:
      // 0: our close_notify is out, the peer's is awaited.
      r = SSL_shutdown(s);
      if (r == 0) r = SSL_shutdown(s);
      if (r == 0 && inbox_->closed) {
        ec = net::error::eof;  // the peer closed without its close_notify
        return -1;
      }
      if (r == 0) {
        need = Receive();
        return 0;
      }
      break;
    case Kind::closeNotify:
      // 0: sent, the peer's is not awaited.
      r = SSL_shutdown(s);
      if (r == 0) r = 1;
      break;
  }
  if (r == 1) return 1;
  switch (SSL_get_error(s, r)) {
    case SSL_ERROR_WANT_READ:
      // A write that must read first (a renegotiation) waits until the socket is readable,
      // and leaves the reading to the read in progress.
      need = kind == Kind::write ? Need::readable : Receive();
      return 0;
    case SSL_ERROR_WANT_WRITE: need = Need::writable; return 0;
    case SSL_ERROR_ZERO_RETURN: ec = net::error::eof; return -1;
    case SSL_ERROR_SYSCALL:
      if (unsigned long e = ERR_get_error())
        ec.assign(static_cast<int>(e), net::error::get_ssl_category());
      else if (errno != 0)
        ec.assign(errno, boost::beast::system_category());
      else
        ec = kind == Kind::shutdown ? error_code(net::error::eof) : error_code(net::ssl::error::stream_truncated);
      return -1;
    default: {
      unsigned long e = ERR_get_error();
      ec.assign(e ? static_cast<int>(e) : EPROTO, e ? net::error::get_ssl_category() : boost::beast::system_category());
      return -1;
    }
  }
}

}  // namespace wrs
