#include "game/StoreWorker.h"

#include <pthread.h>

namespace wrs {

StoreWorker::StoreWorker() : thread_([this] { Run(); }) {}

StoreWorker::~StoreWorker() { Stop(); }

void StoreWorker::Post(std::function<void()> task) {
  std::lock_guard lock(mu_);
  if (stop_) return;
  tasks_.push_back(std::move(task));
  cv_.notify_one();
}

void StoreWorker::Stop() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
    cv_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

void StoreWorker::Run() {
  pthread_setname_np(pthread_self(), "wrs-store");  // a name that ps, top and perf show
  std::unique_lock lock(mu_);
  for (;;) {
    cv_.wait(lock, [&] { return stop_ || !tasks_.empty(); });
    if (tasks_.empty()) return;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace wrs
