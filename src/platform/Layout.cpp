#include "platform/Layout.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace wr::platform {

// Rectangles that do not overlap give a width or height of 0, never a negative one.
RectF Intersect(const RectF& a, const RectF& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

RectF ResolveRect(const RectTransform& rt, const RectF& parent) {
  // Local y-up coordinates with the origin at the parent's bottom-left corner.
  const float minX = rt.anchorMin.x * parent.w, maxX = rt.anchorMax.x * parent.w;
  const float minY = rt.anchorMin.y * parent.h, maxY = rt.anchorMax.y * parent.h;
  // The size is the anchor span plus sizeDelta: anchors 0 to 1 in a 720 wide parent with
  // sizeDelta.x -40 give 680.
  const float w = maxX - minX + rt.sizeDelta.x;
  const float h = maxY - minY + rt.sizeDelta.y;
  const float pivotX = minX + rt.pivot.x * (maxX - minX) + rt.anchoredPosition.x;
  const float pivotY = minY + rt.pivot.y * (maxY - minY) + rt.anchoredPosition.y;
  const float left = pivotX - rt.pivot.x * w;
  const float bottom = pivotY - rt.pivot.y * h;
  return {parent.x + left, parent.y + parent.h - (bottom + h), w, h};
}

RectF ScrolledContent(const ScrollViewWidget& s, const RectF& viewport, const RectF& content) {
  RectF r = content;
  if (s.vertical) {
    // Content shorter than the viewport has range 0 and stays at its top. With heights 2000 and
    // 1280, y 0.25 moves it up 0.75 * 720 = 540.
    const float range = std::max(0.f, content.h - viewport.h);
    const float ny = std::clamp(s.normalizedPosition.y, 0.f, 1.f);
    r.y = viewport.y - (1 - ny) * range;
  }
  if (s.horizontal) {
    const float range = std::max(0.f, content.w - viewport.w);
    const float nx = std::clamp(s.normalizedPosition.x, 0.f, 1.f);
    r.x = viewport.x - nx * range;
  }
  return r;
}

RectF LaidOutRect(const GameObject& o) {
  const GameObject* parent = o.parent();
  if (!parent) return ResolveRect(o.rect, {0, 0, kCanvasWidth, kCanvasHeight});
  const RectF outer = LaidOutRect(*parent);
  const RectF r = ResolveRect(o.rect, outer);
  const bool content = parent->scroll && !parent->children().empty() && parent->children().front().get() == &o;
  return content ? ScrolledContent(*parent->scroll, outer, r) : r;
}

}  // namespace wr::platform
