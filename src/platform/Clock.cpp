#include "platform/Clock.h"

#include <cmath>

namespace wr::platform {

double SecondsBetween(WallTime from, WallTime to) {
  using namespace std::chrono;
  // Whole seconds and the remainders apart: no step converts back to nanoseconds, where
  // the seconds of the clock's ends would overflow.
  const auto f = from.time_since_epoch();
  const auto t = to.time_since_epoch();
  const auto whole = duration_cast<seconds>(t) - duration_cast<seconds>(f);
  return static_cast<double>(whole.count()) + duration<double>((t % seconds(1)) - (f % seconds(1))).count();
}

WallTime AddSeconds(WallTime at, double seconds) {
  if (std::isnan(seconds)) return at;
  // Just inside the 64-bit nanosecond count, so that the conversion below is defined.
  constexpr double kMostNanos = 9.2e18;
  const double nanos = seconds * 1e9;
  if (nanos >= kMostNanos) return WallTime::max();
  if (nanos <= -kMostNanos) return WallTime::min();
  WallTime::rep sum = 0;
  if (__builtin_add_overflow(at.time_since_epoch().count(), static_cast<WallTime::rep>(nanos), &sum))
    return nanos > 0 ? WallTime::max() : WallTime::min();
  return WallTime(WallTime::duration(sum));
}

double SystemClock::RealSeconds() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

WallTime SystemClock::Now() const { return std::chrono::system_clock::now(); }

VirtualClock::VirtualClock(WallTime start) : now_(start) {}

void VirtualClock::Advance(double seconds) {
  real_ += seconds;
  now_ += std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace wr::platform
