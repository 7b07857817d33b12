/*
 * Keeps one wake function for the whole process behind a mutex.
 */
#include "platform/FrameWake.h"

#include <mutex>

namespace wr::platform {

namespace {

struct Waker {
  std::mutex mutex;
  std::function<void()> wake;
};

Waker& TheWaker() {
  static Waker* waker = new Waker;  // never destroyed: threads may wake during teardown
  return *waker;
}

}  // namespace

void FrameWake::Set(std::function<void()> waker) {
  Waker& w = TheWaker();
  std::lock_guard lock(w.mutex);
  w.wake = std::move(waker);
}

void FrameWake::Wake() {
  Waker& w = TheWaker();
  std::lock_guard lock(w.mutex);
  // Runs under the lock, so once Set returns the old waker is no longer running. A waker must not
  // call Set or Wake itself, because the mutex is not recursive.
  if (w.wake) w.wake();
}

}  // namespace wr::platform
