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
    double due;
    double sinceFrameStart;
    double expected;
  };
  const Case cases[] = {
      {"an animation runs on at the refresh", 0, 0.004, kInterval - 0.004},
      {"a long frame of an animation: the next at once", 0, 0.030, 0},
      {"nothing due: no frame until an event, though this one drew", kNever, 0.004, kNever},
      {"a timer due later", 0.1, 0.004, 0.1},
      {"a clock's next second", 0.7, 0.004, 0.7},
      {"a frame hook's tick", 0.05, 0.001, 0.05},
  };
  for (const Case& c : cases) {
    const double wait = SecondsToNextFrame(kInterval, c.due, c.sinceFrameStart);
    if (c.expected == kNever)
      EXPECT_EQ(wait, kNever) << c.label;
    else
      EXPECT_NEAR(wait, c.expected, 1e-12) << c.label;
  }
}

}  // namespace
