#pragma once
// A TLS stream of our own over a non-blocking socket, usable by Beast's HTTP and
// WebSocket layers. Asio's ssl::stream keeps about 68 KB of buffers per connection (its
// stream core and a BIO pair); this one keeps a small inbox of received ciphertext that
// OpenSSL reads through a BIO, and writes the socket directly.
//
// Reading: OpenSSL is asked for a record only when the inbox or OpenSSL itself holds
// bytes; otherwise the stream reads the socket into the inbox (DrainingSocket: once a read
// came back short, the next waits for the socket's next edge without a system call and
// without re-arming the poller, and holding no buffer). So a request costs one read, and an
// idle connection holds no record buffer of OpenSSL's: SSL_MODE_RELEASE_BUFFERS drops them
// between records, and an SSL_read on an empty socket would set one up and keep it while
// waiting.
// All operations on one stream run on its strand.

#include <openssl/ssl.h>
#include <boost/asio/compose.hpp>
#include <boost/asio/coroutine.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/websocket/teardown.hpp>

#include "core/DrainingSocket.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace wrs {

class TlsStream {
public:
  using tcp = boost::asio::ip::tcp;
  using error_code = boost::beast::error_code;
  using executor_type = tcp::socket::executor_type;
  using next_layer_type = tcp::socket;

  TlsStream(tcp::socket&& socket, boost::asio::ssl::context& ctx);
  TlsStream(TlsStream&&) = default;

  executor_type get_executor() noexcept { return socket_.get_executor(); }
  tcp::socket& next_layer() noexcept { return socket_; }

  template <class Token>
  auto async_handshake(Token&& token) {
    return Run<void(error_code)>(Kind::handshake, {}, {}, std::forward<Token>(token));
  }

  template <class Buffers, class Token>
  auto async_read_some(const Buffers& buffers, Token&& token) {
    boost::asio::mutable_buffer b;
    for (auto it = boost::asio::buffer_sequence_begin(buffers); it != boost::asio::buffer_sequence_end(buffers); ++it)
      if (boost::asio::mutable_buffer m(*it); m.size() > 0) {
        b = m;
        break;
      }
    return Run<void(error_code, std::size_t)>(Kind::read, b, {}, std::forward<Token>(token));
  }

  // Small pieces (a WebSocket frame header and its payload) go into one record.
  template <class Buffers, class Token>
  auto async_write_some(const Buffers& buffers, Token&& token) {
    boost::asio::const_buffer first;
    std::size_t total = 0, pieces = 0;
    for (auto it = boost::asio::buffer_sequence_begin(buffers); it != boost::asio::buffer_sequence_end(buffers); ++it) {
      boost::asio::const_buffer c(*it);
      if (c.size() == 0) continue;
      if (pieces++ == 0) first = c;
      total += c.size();
    }
    std::unique_ptr<char[]> copy;
    if (pieces > 1 && first.size() < kGather) {
      std::size_t n = std::min(total, kGather);
      copy.reset(new char[n]);
      boost::asio::buffer_copy(boost::asio::buffer(copy.get(), n), buffers);
      first = boost::asio::const_buffer(copy.get(), n);
    }
    return Run<void(error_code, std::size_t)>(
        Kind::write, boost::asio::mutable_buffer(const_cast<void*>(first.data()), first.size()), std::move(copy),
        std::forward<Token>(token));
  }

  // Our close_notify, then the peer's.
  template <class Token>
  auto async_shutdown(Token&& token) {
    return Run<void(error_code)>(Kind::shutdown, {}, {}, std::forward<Token>(token));
  }

  // Received ciphertext that OpenSSL has not read yet, as the stream's BIO sees it. On
  // the heap, so that the BIO's pointer to it survives a move of the stream.
  struct Inbox {
    int fd = -1;
    std::string bytes;
    std::size_t at = 0;      // what OpenSSL has read of them
    bool closed = false;     // the socket reached its end
    bool receiving = false;  // a read of the socket into the inbox is in progress
    std::size_t size() const { return bytes.size() - at; }
  };

  // Our close_notify only: completes once it is written.
  template <class Token>
  auto async_close_notify(Token&& token) {
    return Run<void(error_code)>(Kind::closeNotify, {}, {}, std::forward<Token>(token));
  }

private:
  enum class Kind { handshake, read, write, shutdown, closeNotify };
  static constexpr std::size_t kGather = 16 * 1024;

  struct SslFree {
    void operator()(SSL* s) const { SSL_free(s); }
  };

  // What a step is waiting for.
  enum class Need { none, receive, readable, writable };

  Need Receive() const;
  // One OpenSSL call; 1 when done, 0 to wait (`need` set), -1 on an error (`ec` set).
  int Step(Kind kind, boost::asio::mutable_buffer buf, std::size_t& n, Need& need, error_code& ec);

  // Sized: completes with (error, bytes) for reads and writes, else with (error).
  template <bool Sized>
  struct Op {
    TlsStream& stream;
    Kind kind;
    boost::asio::mutable_buffer buf;
    std::unique_ptr<char[]> copy;  // the gathered pieces of a write
    int state = 0;                 // 0 first step, 1 waiting, 2 done (posted)
    error_code ec;
    std::size_t n = 0;

    template <class Self>
    void operator()(Self& self, error_code waitEc = {}) {
      if (state == 1 && waitEc) {
        ec = waitEc;
        return Finish(self);
      }
      if (state != 2) {
        if ((kind == Kind::read || kind == Kind::write) && buf.size() == 0) {
          // nothing asked: done at once
        } else {
          Need need = Need::none;
          int r = stream.Step(kind, buf, n, need, ec);
          if (r == 0) {
            state = 1;
            switch (need) {
              case Need::receive:
                stream.inbox_->receiving = true;
                stream.socket_.AsyncReceive(std::move(self));
                return;
              case Need::readable: stream.socket_.async_wait(tcp::socket::wait_read, std::move(self)); return;
              default: stream.socket_.async_wait(tcp::socket::wait_write, std::move(self)); return;
            }
          }
        }
        if (state == 0) {
          // Never complete inside the initiating call.
          state = 2;
          boost::asio::post(std::move(self));
          return;
        }
      }
      Finish(self);
    }

    // Ciphertext arrived in the inbox (or the read failed, or the peer closed).
    template <class Self>
    void operator()(Self& self, error_code readEc, std::string received) {
      Inbox& in = *stream.inbox_;
      in.receiving = false;
      if (readEc == boost::asio::error::eof) {
        in.closed = true;  // OpenSSL sees the end, and tells a close_notify from a cut
        readEc = {};
      }
      in.bytes = std::move(received);
      in.at = 0;
      (*this)(self, readEc);
    }

    template <class Self>
    void Finish(Self& self) {
      if constexpr (Sized) {
        std::size_t done = ec ? 0 : n;
        copy.reset();
        self.complete(ec, done);
      } else {
        self.complete(ec);
      }
    }
  };

  template <class Signature, class Token>
  auto Run(Kind kind, boost::asio::mutable_buffer buf, std::unique_ptr<char[]> copy, Token&& token) {
    constexpr bool sized = std::is_same_v<Signature, void(error_code, std::size_t)>;
    return boost::asio::async_compose<Token, Signature>(Op<sized>{*this, kind, buf, std::move(copy)}, token, socket_);
  }

  DrainingSocket socket_;
  std::unique_ptr<Inbox> inbox_;
  std::unique_ptr<SSL, SslFree> ssl_;
};

// WebSocket close over TlsStream: our close_notify, then the TCP teardown.
struct TlsTeardownOp : boost::asio::coroutine {
  TlsStream& stream;
  boost::beast::role_type role;
  boost::beast::error_code first{};

  template <class Self>
  void operator()(Self& self, boost::beast::error_code ec = {}) {
    BOOST_ASIO_CORO_REENTER(*this) {
      BOOST_ASIO_CORO_YIELD stream.async_shutdown(std::move(self));
      first = ec;
      BOOST_ASIO_CORO_YIELD {
        using boost::beast::websocket::async_teardown;
        async_teardown(role, stream.next_layer(), std::move(self));
      }
      self.complete(first ? first : ec);
    }
  }
};

// Found by Beast's websocket::stream through argument-dependent lookup.
template <class Handler>
void async_teardown(boost::beast::role_type role, TlsStream& stream, Handler&& handler) {
  boost::asio::async_compose<Handler, void(boost::beast::error_code)>(TlsTeardownOp{{}, stream, role}, handler,
                                                                      stream.next_layer());
}

}  // namespace wrs
