#pragma once
// The canvas geometry as the front end uses it, and the scale-and-move transform that
// animations apply to a whole subtree.

#include "platform/Layout.h"
#include "platform/ScreenWalk.h"

namespace wr::render {

using platform::Intersect;
using platform::kCanvasHeight;
using platform::kCanvasWidth;
using platform::RectF;
using platform::ResolveRect;
using platform::ScrolledContent;

using platform::Xform;

}  // namespace wr::render
