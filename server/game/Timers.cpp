#include "game/Timers.h"

#include <pthread.h>

#include <chrono>
#include <cmath>

namespace wrs {

ThreadTimerQueue::ThreadTimerQueue() : thread_([this] { Run(); }) {}

ThreadTimerQueue::~ThreadTimerQueue() { Stop(); }

double ThreadTimerQueue::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t ThreadTimerQueue::WallMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::uint64_t ThreadTimerQueue::After(double seconds, Callback fn) {
  const double at = Now() + (std::isfinite(seconds) && seconds > 0 ? seconds : 0);
  std::lock_guard lock(mu_);
  if (stop_) return 0;
  const auto id = next_++;
  // The thread sleeps until the earliest timer: only a new earliest one needs to wake it.
  const bool earliest = due_.empty() || at < due_.begin()->first.first;
  due_.emplace(std::make_pair(at, id), std::move(fn));
  when_.emplace(id, at);
  if (earliest) cv_.notify_one();
  return id;
}

void ThreadTimerQueue::Cancel(std::uint64_t id) {
  std::lock_guard lock(mu_);
  auto it = when_.find(id);
  if (it == when_.end()) return;
  due_.erase({it->second, id});
  when_.erase(it);
}

void ThreadTimerQueue::Stop() {
  {
    std::lock_guard lock(mu_);
    if (stop_ && !thread_.joinable()) return;
    stop_ = true;
    due_.clear();
    when_.clear();
    cv_.notify_all();
  }
  // A callback that calls Stop is on thread_ itself, which cannot join itself; Run ends once that
  // callback returns.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void ThreadTimerQueue::Run() {
  pthread_setname_np(pthread_self(), "wrs-timers");  // a name that ps, top and perf show
  std::unique_lock lock(mu_);
  while (!stop_) {
    if (due_.empty()) {
      cv_.wait(lock);
      continue;
    }
    const double at = due_.begin()->first.first;
    const double now = Now();
    if (at > now) {
      cv_.wait_for(lock, std::chrono::duration<double>(at - now));
      continue;
    }
    auto node = due_.extract(due_.begin());
    when_.erase(node.key().second);
    lock.unlock();
    node.mapped()();
    lock.lock();
  }
}

double ManualTimerQueue::Now() {
  std::lock_guard lock(mu_);
  return now_;
}

std::int64_t ManualTimerQueue::WallMillis() {
  std::lock_guard lock(mu_);
  return wallStart_ + static_cast<std::int64_t>(std::llround(now_ * 1000.0));
}

std::uint64_t ManualTimerQueue::After(double seconds, Callback fn) {
  std::lock_guard lock(mu_);
  if (stop_) return 0;
  const double at = now_ + (std::isfinite(seconds) && seconds > 0 ? seconds : 0);
  const auto id = next_++;
  due_.emplace(std::make_pair(at, id), std::move(fn));
  when_.emplace(id, at);
  return id;
}

void ManualTimerQueue::Cancel(std::uint64_t id) {
  std::lock_guard lock(mu_);
  auto it = when_.find(id);
  if (it == when_.end()) return;
  due_.erase({it->second, id});
  when_.erase(it);
}

void ManualTimerQueue::Stop() {
  std::lock_guard lock(mu_);
  stop_ = true;
  due_.clear();
  when_.clear();
}

void ManualTimerQueue::Advance(double seconds) {
  std::unique_lock lock(mu_);
  const double end = now_ + seconds;
  while (!due_.empty() && due_.begin()->first.first <= end) {
    auto node = due_.extract(due_.begin());
    when_.erase(node.key().second);
    // The clock stands at the due time during the callback. In Advance(5) from 0, a timer due at 2
    // that calls After(2) gets 4 and still runs; one set for 6 stays pending.
    if (node.key().first > now_) now_ = node.key().first;
    lock.unlock();
    node.mapped()();
    lock.lock();
  }
  if (end > now_) now_ = end;
}

std::size_t ManualTimerQueue::Pending() {
  std::lock_guard lock(mu_);
  return due_.size();
}

}  // namespace wrs
