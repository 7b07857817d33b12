#pragma once
// Where every shown object of the screen lies on the canvas, and what a pointer at a
// canvas point reaches. The front end draws and takes its clicks through this walk, and
// the automation driver taps through it, so a script reaches exactly what a player does.
//
// The walk visits the active objects of the active scene, then the surviving objects, in
// tree and sibling order (later is on top). Panels ease in and out by their animator's
// "Open" and "Exit" booleans over `easeSeconds` of real time (at once with reduced
// motion); a panel that has eased out, or is still fully transparent, is neither drawn
// nor touchable.

#include <optional>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layout.h"

namespace wr::platform {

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

// One object as the walk places it.
struct ScreenNode {
  RectF layout;  // before the subtree's animation transform
  Xform xf;
  float alpha = 1;
  float groupAlpha = 1;  // below 1: the subtree is drawn whole, then faded as one
  bool easing = false;   // a panel of this subtree is easing in or out
  RectF OnCanvas() const { return xf.Apply(layout); }
};

// What a pointer at one canvas point reaches: the topmost object there that takes the
// pointer (an image, button, field, scroll view or slider), and the button, scroll view
// and field it belongs to.
struct PointerHit {
  GameObject* target = nullptr;
  GameObject* button = nullptr;
  GameObject* scroll = nullptr;
  GameObject* input = nullptr;
};

float EaseOut(float t);

class ScreenWalk {
public:
  ScreenWalk(const Engine& engine, double easeSeconds) : engine_(engine), easeSeconds_(easeSeconds) {}

  // Visits every shown object with its node. `visit` has Visit(GameObject&, const
  // ScreenNode&), PushClip(const RectF&) and PopClip() around a scroll view's children,
  // and BeginGroup() (true when it draws the group on a layer of its own) and
  // EndGroup(float alpha) around a subtree that fades as one. A visitor with a
  // DrawsBackdrops() member also visits an object's hidden backdrops, before the object:
  // pictures only, which no pointer reaches.
  template <class Visit>
  void Walk(Visit&& visit) const;

  // The node of `target` when it is shown.
  std::optional<ScreenNode> Locate(const GameObject* target) const;
  PointerHit HitAt(float x, float y) const;

private:
  // Places `o` inside `parent`; false when it is not shown. `asShown`: a backdrop, placed
  // as if shown and open whatever its own flag and animator.
  bool Prepare(const GameObject& o, const RectF& layout, const ScreenNode& parent, ScreenNode& out,
               bool asShown) const;
  template <class Visit>
  void WalkFrom(GameObject& o, const RectF& layout, const ScreenNode& parent, Visit& visit, bool asShown) const;

  const Engine& engine_;
  double easeSeconds_;
};

template <class Visit>
void ScreenWalk::WalkFrom(GameObject& o, const RectF& layout, const ScreenNode& parent, Visit& visit,
                          bool asShown) const {
  ScreenNode n;
  if (!Prepare(o, layout, parent, n, asShown)) return;
  // What a dialog dims lies under it as it was, though the menu has hidden it: visited
  // first, at full opacity, whatever the dialog's own fade.
  if constexpr (requires { visit.DrawsBackdrops(); }) {
    const ScreenNode canvas{{0, 0, kCanvasWidth, kCanvasHeight}, {}, 1};
    for (GameObject* under : o.backdrops)
      if (!under->ActiveInHierarchy()) WalkFrom(*under, LaidOutRect(*under), canvas, visit, true);
  }
  // A fading group is drawn on a layer; without one, each of its objects fades alone.
  const bool group = n.groupAlpha < 1;
  const bool layered = group && visit.BeginGroup();
  if (group && !layered) n.alpha *= n.groupAlpha;
  visit.Visit(o, n);
  const auto& kids = o.children();
  if (o.scroll && !kids.empty()) {
    visit.PushClip(n.OnCanvas());
    for (std::size_t i = 0; i < kids.size(); ++i) {
      RectF child = ResolveRect(kids[i]->rect, n.layout);
      if (i == 0) child = ScrolledContent(*o.scroll, n.layout, child);
      WalkFrom(*kids[i], child, n, visit, false);
    }
    visit.PopClip();
  } else {
    for (auto& k : kids) WalkFrom(*k, ResolveRect(k->rect, n.layout), n, visit, false);
  }
  if (layered) visit.EndGroup(n.groupAlpha);
}

template <class Visit>
void ScreenWalk::Walk(Visit&& visit) const {
  const ScreenNode canvas{{0, 0, kCanvasWidth, kCanvasHeight}, {}, 1};
  for (auto* roots : {&engine_.SceneRoots(), &engine_.SurvivingRoots()})
    for (auto& r : *roots) WalkFrom(*r, ResolveRect(r->rect, canvas.layout), canvas, visit, false);
}

}  // namespace wr::platform
