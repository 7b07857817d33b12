#include "platform/Tween.h"

#include <cmath>
#include <numbers>

namespace wr::platform {

namespace {

constexpr float kPopGrowth = 0.22f;    // a pop's largest size, over the object's own
constexpr float kPulseGrowth = 0.14f;  // a pulse's
constexpr float kShakeReach = 16;      // layout units to each side at the start
constexpr float kShakeSwings = 3;      // full swings in one shake

}  // namespace

std::optional<double> Tween::Progress(double now) const {
  if (now < start || now >= End() || duration <= 0) return std::nullopt;
  return (now - start) / duration;
}

TweenPose PoseAt(const Tween& tween, double now) {
  const std::optional<double> progress = tween.Progress(now);
  if (!progress) return {};
  const auto t = static_cast<float>(*progress);
  const float pi = std::numbers::pi_v<float>;
  TweenPose pose;
  switch (tween.kind) {
    case TweenKind::Pop: pose.scaleX = pose.scaleY = 1 + kPopGrowth * std::sin(pi * t); break;
    case TweenKind::Pulse: pose.scaleX = pose.scaleY = 1 + kPulseGrowth * std::sin(pi * t); break;
    case TweenKind::Flip: pose.scaleY = std::abs(std::cos(pi * t)); break;
    case TweenKind::Shake: pose.moveX = kShakeReach * (1 - t) * std::sin(2 * pi * kShakeSwings * t); break;
  }
  return pose;
}

}  // namespace wr::platform
