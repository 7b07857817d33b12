/*
 * Forwards TCP bytes between clients on a loopback port and an upstream port, with one acceptor
 * thread and one thread per connection. The acceptor hands each new connection a copy of the
 * current mode and delay, and its thread then polls both sockets and the wake pipe. Stopping sets
 * stop_, writes to that pipe, and joins the acceptor before the connection threads.
 */
#include "app/FaultProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <stdexcept>
#include <string>

namespace wr::testing {

namespace {

using Clock = std::chrono::steady_clock;

int ConnectUpstream(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a closed peer into a false
// return instead of a SIGPIPE that would end the test process.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

FaultProxy::FaultProxy(int upstreamPort) : upstreamPort_(upstreamPort) {
  if (pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // The port is still 0 at bind, so the kernel picks a free one and getsockname reads it back.
  if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listen_, 64) != 0 ||
      getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("the proxy cannot listen");
  port_ = ntohs(a.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

FaultProxy::~FaultProxy() {
  stop_ = true;
  const char byte = 0;
  // No thread reads this byte, so the pipe stays readable and one write wakes every poll.
  while (write(wake_[1], &byte, 1) < 0 && errno == EINTR) {}
  // Joined first: after this no thread can be added to threads_ behind the swap below.
  acceptor_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mu_);
    threads.swap(threads_);
  }
  for (auto& t : threads) t.join();
  close(listen_);
  close(wake_[0]);
  close(wake_[1]);
}

void FaultProxy::SetMode(Mode mode, std::chrono::milliseconds delay) {
  // Stored before the mode, so an acceptor that sees the new mode also sees its delay.
  delayMs_ = delay.count();
  mode_ = mode;
}

void FaultProxy::Accept() {
  while (!stop_) {
    pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno == EINTR) continue;
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int client = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ++accepted_;
    const Mode mode = mode_;
    const auto delay = std::chrono::milliseconds(delayMs_.load());
    std::lock_guard lock(mu_);
    threads_.emplace_back([this, client, mode, delay] { Serve(client, mode, delay); });
  }
}

// One connection until either side closes or the proxy stops. In Slow mode the server's
// bytes wait in a queue stamped with the time they may go.
void FaultProxy::Serve(int client, Mode mode, std::chrono::milliseconds delay) {
  const int server = mode == Mode::Silent ? -1 : ConnectUpstream(upstreamPort_);
  if (mode != Mode::Silent && server < 0) {
    close(client);
    return;
  }
  std::deque<std::pair<Clock::time_point, std::string>> held;
  // The delay is fixed per connection, so the queue is in due order and checking its front is
  // enough.
  auto sendDue = [&] {
    while (!held.empty() && held.front().first <= Clock::now()) {
      if (!WriteAll(client, held.front().second.data(), held.front().second.size())) return false;
      held.pop_front();
    }
    return true;
  };
  bool serverOpen = server >= 0;
  char buffer[16384];
  // sendDue runs before the queue is tested, so bytes held when the server closes still go out,
  // and sending the last of them ends the loop.
  while (!stop_ && sendDue() && (serverOpen || !held.empty() || mode == Mode::Silent)) {
    int timeout = -1;
    if (!held.empty()) {
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(held.front().first - Clock::now());
      // A chunk due in 200 ms gives a timeout of 200. One already overdue is clamped to 0, since a
      // negative timeout would make poll wait without limit.
      timeout = static_cast<int>(std::max<long long>(0, wait.count()));
    }
    // A silent server reads nothing: the client's bytes stay in the socket.
    pollfd fds[3] = {{wake_[0], POLLIN, 0},
                     {client, static_cast<short>(mode == Mode::Silent ? POLLRDHUP : POLLIN), 0},
                     {serverOpen ? server : -1, POLLIN, 0}};
    if (poll(fds, 3, timeout) < 0 && errno == EINTR) continue;
    if (fds[0].revents || (fds[1].revents & (POLLRDHUP | POLLHUP | POLLERR))) break;
    if (fds[1].revents & POLLIN) {
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0 || !WriteAll(server, buffer, static_cast<std::size_t>(n))) break;
    }
    if (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = recv(server, buffer, sizeof buffer, 0);
      if (n <= 0) {
        // The next poll gets -1 for this socket and ignores it; otherwise end of stream would wake
        // it at once, over and over, while held bytes wait.
        serverOpen = false;
      } else if (mode == Mode::Slow) {
        held.emplace_back(Clock::now() + delay, std::string(buffer, static_cast<std::size_t>(n)));
      } else if (!WriteAll(client, buffer, static_cast<std::size_t>(n))) {
        break;
      }
    }
  }
  close(client);
  if (server >= 0) close(server);
}

}  // namespace wr::testing
