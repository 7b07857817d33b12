#pragma once
// The canvas geometry as the front end uses it, and the scale-and-move transform that
// animations apply to a whole subtree.

#include "platform/Layout.h"

namespace wr::render {

using platform::Intersect;
using platform::kCanvasHeight;
using platform::kCanvasWidth;
using platform::RectF;
using platform::ResolveRect;
using platform::ScrolledContent;

// p -> (scale * x + tx, scale * sy * y + ty): a uniform scale and a move, with an extra
// vertical factor `sy` for a subtree that turns about its horizontal middle (a flip).
struct Xform {
  float scale = 1, tx = 0, ty = 0, sy = 1;
  RectF Apply(const RectF& r) const { return {scale * r.x + tx, scale * sy * r.y + ty, scale * r.w, scale * sy * r.h}; }
  // This transform after a scale by `s` about the point (cx, cy).
  Xform ScaledAbout(float s, float cx, float cy) const {
    return {scale * s, scale * (1 - s) * cx + tx, scale * sy * (1 - s) * cy + ty, sy};
  }
  // This transform after a vertical scale by `f` about the line y = cy.
  Xform SquashedAbout(float f, float cy) const { return {scale, tx, scale * sy * (1 - f) * cy + ty, sy * f}; }
  // This transform after a move by (dx, dy) in layout units.
  Xform Moved(float dx, float dy) const { return {scale, scale * dx + tx, scale * sy * dy + ty, sy}; }
  // The layout point shown at canvas point (px, py).
  void Invert(float px, float py, float& lx, float& ly) const {
    lx = (px - tx) / scale;
    ly = (py - ty) / (scale * sy);
  }
};

}  // namespace wr::render
