// Tweens: the pose each kind gives its object over its run, and the engine's reckoning
// of when the last one ends.

#include "platform/Tween.h"

#include <limits>

#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace wr::platform {
namespace {

TEST(Tween, EachKindPosesItsObjectOnlyWhileItRuns) {
  struct Case {
    TweenKind kind;
    double at;  // seconds after the start of a one-second tween
    TweenPose pose;
  };
  const Case cases[] = {
      {TweenKind::Pop, -0.1, {}},
      {TweenKind::Pop, 0.5, {1.22f, 1.22f, 0, 0}},
      {TweenKind::Pop, 1.0, {}},  // over at its end
      {TweenKind::Pulse, 0.5, {1.14f, 1.14f, 0, 0}},
      {TweenKind::Flip, 0.0, {1, 1, 0, 0}},
      {TweenKind::Flip, 0.5, {1, 0, 0, 0}},  // edge-on at half time
      {TweenKind::Flip, 0.75, {1, 0.7071f, 0, 0}},
      {TweenKind::Shake, 1.0 / 12, {1, 1, 16 * (11.f / 12), 0}},  // the first swing's top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " at " << c.at);
    // The start is 10 and not 0, so a pose worked out from the absolute time instead of the time
    // since the start would fail.
    const TweenPose pose = PoseAt(Tween{c.kind, 10.0, 1.0}, 10.0 + c.at);
    EXPECT_NEAR(pose.scaleX, c.pose.scaleX, 1e-3);
    EXPECT_NEAR(pose.scaleY, c.pose.scaleY, 1e-3);
    EXPECT_NEAR(pose.moveX, c.pose.moveX, 1e-3);
    EXPECT_NEAR(pose.moveY, c.pose.moveY, 1e-3);
  }
  // At its very start a tween of length 0 would divide 0 by 0, so Progress must give no value
  // here.
  EXPECT_FALSE(Tween({TweenKind::Pop, 0, 0}).Progress(0)) << "a tween of no length never runs";
}

TEST(Tween, TheEngineKnowsWhenTheLastTweenEnds) {
  wr::testing::EngineHarness h;
  Engine& e = h.engine();
  GameObject& a = e.AddRoot(std::make_unique<GameObject>("a"));
  GameObject& b = e.AddRoot(std::make_unique<GameObject>("b"));
  EXPECT_FALSE(e.Animating());
  // The last argument is a delay: this one starts at 0.25 and ends at 0.25 + 0.5 = 0.75, while the
  // shake below starts at once and ends at 0.25.
  e.Animate(a, TweenKind::Pop, 0.5, 0.25);
  e.Animate(b, TweenKind::Shake, 0.25);
  ASSERT_TRUE(a.tween);
  EXPECT_EQ(a.tween->start, 0.25);
  EXPECT_EQ(e.AnimatingUntil(), 0.75) << "the later end of the two";
  e.Animate(b, TweenKind::Flip, 0.1);
  EXPECT_EQ(b.tween->kind, TweenKind::Flip) << "a new tween replaces the object's last";
  EXPECT_EQ(e.AnimatingUntil(), 0.75) << "an earlier end does not shorten the reckoning";
  // Steps of 1/64 are exact in binary, so the times 0.5 and 0.75 carry no rounding error and the
  // last check falls on the very end of the pop.
  h.RunFor(0.5, 1.0 / 64);
  EXPECT_TRUE(e.Animating());
  h.RunFor(0.25, 1.0 / 64);
  EXPECT_FALSE(e.Animating());
}

TEST(Tween, AWindowKeepsDrawingFramesWhileATweenRunsOrWaitsToStart) {
  constexpr double kFrame = 1.0 / 60;
  constexpr double kNever = std::numeric_limits<double>::infinity();
  wr::testing::EngineHarness h;
  Engine& e = h.engine();
  GameObject& cell = e.AddRoot(std::make_unique<GameObject>("cell"));
  h.Frame();
  // Infinity means that no frame is due until something changes.
  EXPECT_EQ(e.SecondsUntilDue(kFrame), kNever);
  e.Animate(cell, TweenKind::Flip, 0.5, 0.5);  // a row's later cell turns after the first
  EXPECT_EQ(e.SecondsUntilDue(kFrame), kFrame) << "posed as still until its start, but due";
  e.SetTimeScale(0);
  EXPECT_EQ(e.SecondsUntilDue(kFrame), kNever) << "a paused game's tween stands still";
  e.SetTimeScale(1);
  // The flip runs from 0.5 to 1.0 s after the call. At 0.99 s it still moves, and the 0.05 s that
  // follow take it past its end.
  h.RunFor(0.99, 1.0 / 64);
  EXPECT_EQ(e.SecondsUntilDue(kFrame), kFrame);
  h.RunFor(0.05, 1.0 / 64);
  EXPECT_EQ(e.SecondsUntilDue(kFrame), kNever) << "over: nothing moves";
}

}  // namespace
}  // namespace wr::platform
