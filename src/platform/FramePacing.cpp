#include "platform/FramePacing.h"

#include <algorithm>

namespace wr::platform {

double SecondsToNextFrame(double interval, bool drew, double due, double sinceFrameStart) {
  const double untilInterval = interval - sinceFrameStart;
  const double untilDue = drew ? 0 : due;
  return std::max({0.0, untilInterval, untilDue});
}

}  // namespace wr::platform
