#include "platform/FramePacing.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using wr::platform::SecondsToNextFrame;

TEST(FramePacing, TheNextFrameComesWhenWorkIsDueButNeverSoonerThanTheInterval) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  constexpr double kInterval = 1.0 / 60;
  struct Case {
    const char* label;
    bool drew;
    double due;
    double sinceFrameStart;
    double expected;
  };
  const Case cases[] = {
      {"an animation runs on at the refresh", true, kNever, 0.004, kInterval - 0.004},
      {"a long frame that drew: the next at once", true, kNever, 0.030, 0},
      {"still, nothing due: no frame until an event", false, kNever, 0.004, kNever},
      {"still, a timer due later", false, 0.1, 0.004, 0.1},
      {"still, a clock's next second", false, 0.7, 0.004, 0.7},
      {"still, a timer due now: no sooner than the interval", false, 0, 0.004, kInterval - 0.004},
      {"a frame hook's tick", false, 0.05, 0.001, 0.05},
  };
  for (const Case& c : cases) {
    const double wait = SecondsToNextFrame(kInterval, c.drew, c.due, c.sinceFrameStart);
    if (c.expected == kNever)
      EXPECT_EQ(wait, kNever) << c.label;
    else
      EXPECT_NEAR(wait, c.expected, 1e-12) << c.label;
  }
}

}  // namespace
