#pragma once
// Layout rectangles resolved to canvas space (y down, origin top left), and the uniform
// scale-and-move transform that panel animations apply to a whole subtree.

#include "platform/Widgets.h"

namespace wr::render {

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
RectF ResolveRect(const platform::RectTransform& rt, const RectF& parent);

// p -> scale * p + (tx, ty)
struct Xform {
  float scale = 1, tx = 0, ty = 0;
  RectF Apply(const RectF& r) const { return {scale * r.x + tx, scale * r.y + ty, scale * r.w, scale * r.h}; }
  // This transform after a scale by `s` about the point (cx, cy).
  Xform ScaledAbout(float s, float cx, float cy) const {
    return {scale * s, scale * (1 - s) * cx + tx, scale * (1 - s) * cy + ty};
  }
  // The layout point shown at canvas point (px, py).
  void Invert(float px, float py, float& lx, float& ly) const {
    lx = (px - tx) / scale;
    ly = (py - ty) / scale;
  }
};

// Where a scroll view shows its content (its first child): the content keeps its
// resolved size and is moved along each scrolling axis by the normalized position
// (y 1 shows the top, x 0 the left edge).
RectF ScrolledContent(const platform::ScrollViewWidget& s, const RectF& viewport, const RectF& content);

}  // namespace wr::render
