#include "platform/InterfaceWatch.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#endif

#include <cerrno>

#include "platform/ReadableWake.h"

namespace wr::platform {

bool InterfaceWatch::AnyInterfaceUp() {
  // Loopback counts: the development server is local.
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i; i = i->ifa_next)
    if ((i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING)) up = true;
  freeifaddrs(list);
  return up;
}

InterfaceWatch::InterfaceWatch(Probe probe) : probe_(std::move(probe)) {
#ifdef __linux__
  fd_ = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd_ < 0) return;
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  wake_ = std::make_unique<ReadableWake>(fd_);
#endif
}

InterfaceWatch::~InterfaceWatch() {
  wake_.reset();  // its thread watches the socket
  if (fd_ >= 0) close(fd_);
}

bool InterfaceWatch::Drain() {
  bool any = false;
  // The content is thrown away, so a message cut to this size does no harm.
  char buffer[8192];
  for (;;) {
    const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      any = true;
      continue;
    }
    // ENOBUFS: the kernel dropped notifications because we read late; ask again.
    if (n < 0 && errno == ENOBUFS) {
      any = true;
      continue;
    }
    return any;  // EAGAIN: nothing more waiting
  }
}

bool InterfaceWatch::AnyUp() {
  using Seconds = std::chrono::duration<double>;
  const auto now = std::chrono::steady_clock::now();
  bool ask = !known_;
  if (fd_ >= 0) {
    if (ask || now - readAt_ >= Seconds(kReadSeconds) || (wake_ && wake_->Fired())) {
      ask = Drain() || ask;
      readAt_ = now;
      if (wake_) wake_->Rearm();
    }
  } else {
    ask = ask || now - probedAt_ >= Seconds(kFallbackSeconds);
  }
  if (ask) {
    up_ = probe_();
    known_ = true;
    probedAt_ = now;
  }
  return up_;
}

}  // namespace wr::platform
