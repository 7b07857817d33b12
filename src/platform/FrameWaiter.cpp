/*
 * Sleeps between frames on a condition variable that the FrameWake waker signals.
 */
#include "platform/FrameWaiter.h"

#include "platform/FrameWake.h"

namespace wr::platform {

FrameWaiter::FrameWaiter() {
  // The waker shares ownership of the state and does not refer to this object.
  FrameWake::Set([state = state_] {
    {
      std::lock_guard lock(state->mutex);
      state->pending = true;
    }
    state->woken.notify_one();
  });
}

FrameWaiter::~FrameWaiter() { FrameWake::Set(nullptr); }

void FrameWaiter::WaitUntil(std::chrono::steady_clock::time_point until) {
  std::unique_lock lock(state_->mutex);
  // A wake sent before the wait began is remembered in pending, so the wait returns at once.
  state_->woken.wait_until(lock, until, [&] { return state_->pending; });
  state_->pending = false;
}

}  // namespace wr::platform
