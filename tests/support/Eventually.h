#pragma once
// The one bounded wait of the tests: for a condition that another thread or process makes
// true. Standard library only, so the server's tests use it too.

#include <chrono>
#include <functional>
#include <thread>

namespace wr::testing {

// How long a condition may take before the test calls it failed.
inline constexpr std::chrono::milliseconds kWaitLimit{5000};

// A short sleep between two tests of the condition.
inline void Doze() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

// Tests `ready` until it holds, for at most `limit`, running `between` after each failed
// test: a short sleep by default, or whatever makes progress (a frame, a wait for a
// completion or a notification). True when `ready` held.
inline bool Eventually(const std::function<bool()>& ready, std::chrono::milliseconds limit = kWaitLimit,
                       const std::function<void()>& between = Doze) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    between();
  }
}

}  // namespace wr::testing
