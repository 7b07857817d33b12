#pragma once
#include <chrono>

namespace wr::platform {

using WallTime = std::chrono::system_clock::time_point;

// The engine's source of time: a monotonic real-time reading for frame timing and the
// wall clock for dates. The app uses SystemClock; tests step a VirtualClock exactly.
class Clock {
public:
  virtual ~Clock() = default;
  virtual double RealSeconds() const = 0;  // monotonic, since an arbitrary origin
  virtual WallTime Now() const = 0;        // the device's wall clock
};

class SystemClock final : public Clock {
public:
  double RealSeconds() const override;
  WallTime Now() const override;
};

class VirtualClock final : public Clock {
public:
  explicit VirtualClock(WallTime start = WallTime{std::chrono::hours{24 * 365 * 55}});
  double RealSeconds() const override { return real_; }
  WallTime Now() const override { return now_; }
  // Moves both readings forward by exactly `seconds`.
  void Advance(double seconds);
  // Sets the wall clock alone, as a player changing the device time would.
  void SetNow(WallTime now) { now_ = now; }

private:
  double real_ = 0;
  WallTime now_;
};

}  // namespace wr::platform
