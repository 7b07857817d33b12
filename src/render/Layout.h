#pragma once
// The canvas geometry as the front end uses it, and the uniform scale-and-move transform
// that panel animations apply to a whole subtree.

#include "platform/Layout.h"

namespace wr::render {

using platform::Intersect;
using platform::kCanvasHeight;
using platform::kCanvasWidth;
using platform::RectF;
using platform::ResolveRect;
using platform::ScrolledContent;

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

}  // namespace wr::render
