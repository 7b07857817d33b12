#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence awaits the next
// frame, seconds of game time, seconds of real time, or a finished scene load; the engine
// resumes it in the frame's timed phase. Lazy and move-only.
//
// The awaitables hold only trivially destructible data: g++ 12 destroys the temporaries
// of a co_await expression twice when the coroutine is destroyed at that suspension
// (a sequence stopped by a scene change), so nothing there may own a resource.

#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

namespace wr::platform {

struct SceneLoad;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, SceneLoaded };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;               // for the two timed kinds
  const SceneLoad* load = nullptr;  // for SceneLoaded; the caller keeps the load alive
};
static_assert(std::is_trivially_destructible_v<WaitRequest>);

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
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaitable {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept { h.promise().request = request; }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaitable NextFrame() { return {{WaitKind::NextFrame, 0, nullptr}}; }
inline detail::WaitAwaitable WaitSeconds(double s) { return {{WaitKind::GameSeconds, s, nullptr}}; }
inline detail::WaitAwaitable WaitRealSeconds(double s) { return {{WaitKind::RealSeconds, s, nullptr}}; }
// Waits frame by frame until the load has completed. Keep the load in a local variable:
//   auto load = engine().LoadSceneAsync("MainMenu");
//   co_await WaitLoad(*load);
inline detail::WaitAwaitable WaitLoad(const SceneLoad& load) { return {{WaitKind::SceneLoaded, 0, &load}}; }

}  // namespace wr::platform
