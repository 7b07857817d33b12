#include "platform/Clock.h"

namespace wr::platform {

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
