#pragma once
// Time for the match side: a monotonic clock in seconds, wall-clock milliseconds for
// match dates, and one-shot timers. The threaded queue runs callbacks on its own thread;
// the manual queue runs them when a test steps its virtual clock.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace wrs {

class TimerQueue {
public:
  using Callback = std::function<void()>;
  virtual ~TimerQueue() = default;
  virtual double Now() = 0;               // seconds, monotonic
  virtual std::int64_t WallMillis() = 0;  // milliseconds since the Unix epoch, UTC
  // Runs fn once, `seconds` from now, with no lock of the queue held. Returns an id.
  virtual std::uint64_t After(double seconds, Callback fn) = 0;
  virtual void Cancel(std::uint64_t id) = 0;  // no effect once it ran or was cancelled
  // Stops running callbacks; After does nothing from then on. Waits for a running one.
  virtual void Stop() = 0;
};

class ThreadTimerQueue final : public TimerQueue {
public:
  ThreadTimerQueue();
  ~ThreadTimerQueue() override;
  double Now() override;
  std::int64_t WallMillis() override;
  std::uint64_t After(double seconds, Callback fn) override;
  void Cancel(std::uint64_t id) override;
  void Stop() override;

private:
  void Run();
  std::mutex mu_;
  std::condition_variable cv_;
  std::map<std::pair<double, std::uint64_t>, Callback> due_;
  std::map<std::uint64_t, double> when_;
  std::uint64_t next_ = 1;
  bool stop_ = false;
  std::thread thread_;
};

// Virtual time: nothing runs until Advance. Callbacks scheduled while advancing run in the
// same Advance when they fall due within it.
class ManualTimerQueue final : public TimerQueue {
public:
  explicit ManualTimerQueue(std::int64_t wallStartMillis = 1'798'000'000'000) : wallStart_(wallStartMillis) {}
  double Now() override;
  std::int64_t WallMillis() override;
  std::uint64_t After(double seconds, Callback fn) override;
  void Cancel(std::uint64_t id) override;
  void Stop() override;
  void Advance(double seconds);
  std::size_t Pending();

private:
  std::mutex mu_;
  double now_ = 0;
  std::int64_t wallStart_;
  std::map<std::pair<double, std::uint64_t>, Callback> due_;
  std::map<std::uint64_t, double> when_;
  std::uint64_t next_ = 1;
  bool stop_ = false;
};

}  // namespace wrs
