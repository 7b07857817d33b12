#pragma once
// When a window's next frame is due. Frames come at most every `interval` (the display's
// refresh), when the earliest work falls due (`due`, in seconds from now: the engine's
// timers, tweens and frame hooks, the window's own animations, the automation driver), and
// never when nothing is due, whether or not the last frame drew: an animation that runs on
// is work due at the next refresh. Input and FrameWake end the wait earlier: work from
// other threads (HTTP answers, match events, a deep link on the instance socket, a changed
// network) wakes the loop itself.

namespace wr::platform {

// Seconds to wait now, `sinceFrameStart` seconds after the last frame began.
double SecondsToNextFrame(double interval, double due, double sinceFrameStart);

}  // namespace wr::platform
