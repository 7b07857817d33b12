#pragma once
// Wakes the frame loop while it waits for events, from any thread. Work that arrives on
// another thread for the main thread (an HTTP answer queued, a match event decoded, a
// line typed for the automation driver) calls Wake, so the frame that handles it runs at
// once instead of at the loop's next timed frame. The program's window sets the waker;
// without one, Wake does nothing (headless and tests run frames on their own clock).

#include <functional>

namespace wr::platform {

class FrameWake {
public:
  static void Set(std::function<void()> waker);
  static void Wake();
};

}  // namespace wr::platform
