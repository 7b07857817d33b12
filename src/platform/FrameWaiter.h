#pragma once
// The headless frame loop's pause between frames: it sleeps until the next frame is
// due, or until FrameWake wakes it, so an HTTP answer or a match event is handled at once
// instead of at the next timed frame. It is the FrameWake waker while it lives.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace wr::platform {

class FrameWaiter {
public:
  FrameWaiter();
  ~FrameWaiter();
  FrameWaiter(const FrameWaiter&) = delete;
  FrameWaiter& operator=(const FrameWaiter&) = delete;

  // Returns at `until`, or earlier when woken since the last wait.
  void WaitUntil(std::chrono::steady_clock::time_point until);

private:
  struct State {
    std::mutex mutex;
    std::condition_variable woken;
    bool pending = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace wr::platform
