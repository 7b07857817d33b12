#pragma once
// A TCP socket with a read made for many mostly idle connections:
// - It knows when it drained the socket. Asio's own read, after every readiness event,
//   tries the socket once more when the next read starts, even when the read before came
//   back short; on a connection that carries one request at a time that is an empty recv
//   per request. This read tells the reactor that a short read exhausted the socket, so
//   the next one waits for the next edge with no system call. Edge-triggered epoll
//   reports every arrival of new data, so nothing is missed: data that comes between two
//   reads raises an event that lets the next read try at once.
// - It holds no buffer while it waits: it reads into a buffer of its thread and hands
//   over a copy of exactly what came.
//
// The read goes through Asio's reactor (its public start_op), with an operation of its
// own. Where Asio runs on another reactor than epoll, it is Asio's own read.

#include <sys/socket.h>
#include <boost/asio/error.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#if defined(BOOST_ASIO_HAS_EPOLL) && !defined(BOOST_ASIO_HAS_IO_URING_AS_DEFAULT)
#include <boost/asio/detail/reactor.hpp>
#include <boost/asio/detail/reactor_op.hpp>
#define WRS_DRAINING_READ 1
#endif

namespace wrs {

class DrainingSocket : public boost::asio::ip::tcp::socket {
public:
  using error_code = boost::system::error_code;
  static constexpr std::size_t kReadSize = 16 * 1024 + 64;  // a whole TLS record

  explicit DrainingSocket(boost::asio::ip::tcp::socket&& socket) : boost::asio::ip::tcp::socket(std::move(socket)) {}
  DrainingSocket(DrainingSocket&&) = default;

  // Reads what has come, up to kReadSize bytes; the handler gets (error, bytes), error
  // eof at the end.
  template <class Handler>
  void AsyncReceive(Handler&& handler) {
#ifdef WRS_DRAINING_READ
    using boost::asio::detail::reactor;
    auto& r = boost::asio::use_service<reactor>(boost::asio::query(get_executor(), boost::asio::execution::context));
    auto* op = new ReceiveOp<std::decay_t<Handler>>(native_handle(), std::forward<Handler>(handler));
    r.start_op(reactor::read_op, native_handle(), impl_.get_implementation().reactor_data_, op, true, true);
#else
    auto bytes = std::make_unique<std::string>(kReadSize, '\0');
    auto* at = bytes.get();
    async_read_some(boost::asio::buffer(*at), [bytes = std::move(bytes), h = std::forward<Handler>(handler)](
                                                  error_code ec, std::size_t n) mutable {
      bytes->resize(n);
      h(ec, std::move(*bytes));
    });
#endif
  }

private:
#ifdef WRS_DRAINING_READ
  template <class Handler>
  class ReceiveOp final : public boost::asio::detail::reactor_op {
  public:
    ReceiveOp(int fd, Handler&& handler)
        : reactor_op(error_code(), &ReceiveOp::Perform, &ReceiveOp::Complete), fd_(fd), handler_(std::move(handler)) {}

  private:
    static status Perform(reactor_op* base) {
      auto* o = static_cast<ReceiveOp*>(base);
      thread_local char scratch[kReadSize];
      for (;;) {
        const ssize_t n = ::recv(o->fd_, scratch, sizeof scratch, 0);
        if (n > 0) {
          o->bytes_.assign(scratch, static_cast<std::size_t>(n));
          return o->bytes_.size() < sizeof scratch ? done_and_exhausted : done;
        }
        if (n == 0) {
          o->ec_ = boost::asio::error::eof;
          return done_and_exhausted;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return not_done;
        o->ec_.assign(errno, boost::asio::error::get_system_category());
        return done;
      }
    }

    // `owner` is null when the context is destroyed with the read pending: the handler
    // goes without being called.
    static void Complete(void* owner, boost::asio::detail::operation* base, const error_code&, std::size_t) {
      auto* o = static_cast<ReceiveOp*>(base);
      Handler handler(std::move(o->handler_));
      const error_code ec = o->ec_;
      std::string bytes = std::move(o->bytes_);
      delete o;
      if (owner) handler(ec, std::move(bytes));
    }

    int fd_;
    std::string bytes_;
    Handler handler_;
  };
#endif
};

}  // namespace wrs
