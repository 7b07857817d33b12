#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence awaits the next
// frame, seconds of game time, seconds of real time, or a condition such as a finished
// scene load; the engine resumes it in the frame's timed phase. Lazy and move-only.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace wr::platform {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;                 // for the two timed kinds
  std::function<bool()> condition;    // for Until
};

class [[nodiscard]] Sequence {
public:
  struct promise_type {
    WaitRequest request;
    std::exception_ptr error;
    Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

private:
  void Reset() { if (handle_) handle_.destroy(); handle_ = {}; }
  Handle handle_;
};

namespace detail {
struct WaitAwaitable {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept { h.promise().request = std::move(request); }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaitable NextFrame() { return {{WaitKind::NextFrame, 0, {}}}; }
inline detail::WaitAwaitable WaitSeconds(double s) { return {{WaitKind::GameSeconds, s, {}}}; }
inline detail::WaitAwaitable WaitRealSeconds(double s) { return {{WaitKind::RealSeconds, s, {}}}; }
inline detail::WaitAwaitable WaitUntil(std::function<bool()> c) { return {{WaitKind::Until, 0, std::move(c)}}; }

}  // namespace wr::platform
