#pragma once
// Short animations of how an object is drawn. An object holds at most one tween; the
// front end poses the object and its subtree by it, and the engine knows when the last
// tween ends, so a frame loop can tell that something on screen is still moving. Times
// are game seconds (the engine's frame time).

#include <optional>

namespace wr::platform {

enum class TweenKind {
  Pop,    // grows a little and settles back: a letter typed, a key that changed its look
  Pulse,  // a softer pop: the clock in its last seconds
  Flip,   // turns about its horizontal middle: flat at half time, whole again at the end
  Shake,  // moves side to side, less and less: a guess that is not a word
};

struct Tween {
  TweenKind kind = TweenKind::Pop;
  double start = 0;  // game seconds
  double duration = 0;

  double End() const { return start + duration; }
  // Progress 0 to 1 while the tween runs at `now`; nothing before its start or after its end.
  std::optional<double> Progress(double now) const;
};

// How a tween poses its object at one moment: scales about the object's centre and a
// move, in layout units.
struct TweenPose {
  float scaleX = 1, scaleY = 1;
  float moveX = 0, moveY = 0;
  bool operator==(const TweenPose&) const = default;
};

TweenPose PoseAt(const Tween& tween, double now);

}  // namespace wr::platform
