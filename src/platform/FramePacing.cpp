#include "platform/FramePacing.h"

#include <algorithm>

namespace wr::platform {

double SecondsToNextFrame(double interval, double due, double sinceFrameStart) {
  return std::max({0.0, interval - sinceFrameStart, due});
}

}  // namespace wr::platform
