#pragma once
// Wakes the frame loop (FrameWake) when a descriptor that the main thread reads becomes
// readable. A thread waits on the descriptor, wakes the loop once, and waits again only
// after the owner read what came (Rearm). So work that no other thread announces (a link
// handed over on a socket, a network change) is seen at once with no timed frames.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace wr::platform {

class ReadableWake {
public:
  explicit ReadableWake(int fd);
  ~ReadableWake();
  ReadableWake(const ReadableWake&) = delete;
  ReadableWake& operator=(const ReadableWake&) = delete;

  // True when the descriptor became readable since the last Rearm.
  bool Fired();
  // The owner read what was waiting: the thread waits for the next arrival.
  void Rearm();

private:
  void Run();

  int fd_;
  int stop_ = -1;  // an eventfd that ends the thread's wait
  std::mutex mu_;
  std::condition_variable armed_;
  bool waiting_ = true;  // the thread watches the descriptor (false: it fired)
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace wr::platform
