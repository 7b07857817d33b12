#pragma once
// Layout rectangles resolved to canvas space (y down, origin top left) on the 720 x 1280
// portrait canvas that every scene is laid out on.

#include "platform/Widgets.h"

namespace wr::platform {

class GameObject;

inline constexpr float kCanvasWidth = 720, kCanvasHeight = 1280;

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  float right() const { return x + w; }
  float bottom() const { return y + h; }
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool operator==(const RectF&) const = default;
};

RectF Intersect(const RectF& a, const RectF& b);

// The rectangle of `rt` inside `parent`. Anchors, pivot and position use the y-up
// convention of anchored layouts (anchor y 0 is the parent's bottom edge); the result is
// in y-down canvas coordinates.
RectF ResolveRect(const RectTransform& rt, const RectF& parent);

// Where a scroll view shows its content (its first child): the content keeps its
// resolved size and is moved along each scrolling axis by the normalized position
// (y 1 shows the top, x 0 the left edge).
RectF ScrolledContent(const ScrollViewWidget& s, const RectF& viewport, const RectF& content);

// Where `o` is laid out on the canvas: its rectangle resolved through every parent up to
// its root, scroll views' contents moved by their positions. Scale, tweens and animators
// (which only draw it bigger or smaller for a moment) are not counted.
RectF LaidOutRect(const GameObject& o);

}  // namespace wr::platform
