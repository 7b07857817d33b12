#pragma once
// One thread that runs storage work in order, so a SQLite commit never holds up a network
// or timer thread. Stopping runs what is queued first, so a decided match is always
// written.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace wrs {

class StoreWorker {
public:
  StoreWorker();
  ~StoreWorker();
  StoreWorker(const StoreWorker&) = delete;
  StoreWorker& operator=(const StoreWorker&) = delete;

  void Post(std::function<void()> task);  // ignored once stopped
  void Stop();                            // runs what is queued, then joins; idempotent

private:
  void Run();

  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace wrs
