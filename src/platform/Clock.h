#pragma once
#include <chrono>

namespace wr::platform {

using WallTime = std::chrono::system_clock::time_point;

// `to` minus `from` in seconds. Unlike the difference of the two time points, which
// overflows the nanosecond count beyond 292 years, it holds any two instants, to the
// nanosecond while they are within about a hundred days of each other.
double SecondsBetween(WallTime from, WallTime to);
// `at` moved by `seconds`, held at the ends of the clock's range where the sum would leave
// it (a stored offset of centuries, a match end past 2262); NaN moves nothing.
WallTime AddSeconds(WallTime at, double seconds);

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
