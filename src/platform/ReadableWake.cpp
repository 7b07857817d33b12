#include "platform/ReadableWake.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/FrameWake.h"

namespace wr::platform {

ReadableWake::ReadableWake(int fd) : fd_(fd), stop_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ >= 0 && stop_ >= 0) thread_ = std::thread([this] { Run(); });
}

ReadableWake::~ReadableWake() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  armed_.notify_one();
  if (stop_ >= 0) {
    const std::uint64_t one = 1;
    (void)!write(stop_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
  if (stop_ >= 0) close(stop_);
}

bool ReadableWake::Fired() {
  std::lock_guard lock(mu_);
  return !waiting_;
}

void ReadableWake::Rearm() {
  {
    std::lock_guard lock(mu_);
    if (waiting_) return;
    waiting_ = true;
  }
  armed_.notify_one();
}

void ReadableWake::Run() {
  for (;;) {
    {
      std::unique_lock lock(mu_);
      armed_.wait(lock, [this] { return waiting_ || stopping_; });
      if (stopping_) return;
    }
    pollfd watched[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[1].revents != 0) return;
    if (watched[0].revents == 0) continue;
    {
      std::lock_guard lock(mu_);
      waiting_ = false;
    }
    FrameWake::Wake();
  }
}

}  // namespace wr::platform
