#pragma once
// Whether any network interface is up and running, kept from the kernel's change
// notifications (a netlink route socket on Linux: links and IPv4 and IPv6 addresses)
// instead of asking the system on every call. The socket is read at most every
// kReadSeconds, so a frame costs no system call, and at once after a notification woke
// the frame loop (ReadableWake), so a still screen sees a change with no timed frames;
// where no socket can be had, the interfaces are asked again at most every
// kFallbackSeconds.

#include <chrono>
#include <functional>
#include <memory>

namespace wr::platform {

class ReadableWake;

class InterfaceWatch {
public:
  static constexpr double kReadSeconds = 0.1;
  static constexpr double kFallbackSeconds = 0.25;

  // Asks the system now: true when an interface is up and running.
  using Probe = std::function<bool()>;
  static bool AnyInterfaceUp();

  explicit InterfaceWatch(Probe probe = AnyInterfaceUp);
  ~InterfaceWatch();
  InterfaceWatch(const InterfaceWatch&) = delete;
  InterfaceWatch& operator=(const InterfaceWatch&) = delete;

  // The last answer, asked again when a notification arrived since (one thread at a time).
  bool AnyUp();
  // True when notifications arrive (false: the timed fallback).
  bool watching() const { return fd_ >= 0; }

private:
  // Reads every notification waiting; true when there was any (or some were lost).
  bool Drain();

  Probe probe_;
  int fd_ = -1;
  std::unique_ptr<ReadableWake> wake_;
  bool known_ = false;
  bool up_ = false;
  std::chrono::steady_clock::time_point probedAt_{};
  std::chrono::steady_clock::time_point readAt_{};
};

}  // namespace wr::platform
