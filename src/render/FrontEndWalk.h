#pragma once
// The walk over the drawn tree, shared by drawing, hit testing and the frame signature:
// each active object with its layout and the transform and opacity its animations give.

#include "render/FrontEnd.h"

namespace wr::render {

inline const RectF kCanvas{0, 0, kCanvasWidth, kCanvasHeight};

template <class Visit>
void FrontEnd::Walk(const Node& root, Visit&& visit) const {
  auto rec = [&](auto& self, platform::GameObject& o, const RectF& layout, const Node& parent) -> void {
    Node n;
    if (!Prepare(o, layout, parent, n)) return;
    // A fading group is drawn on a layer; without one, each of its objects fades alone.
    const bool group = n.groupAlpha < 1;
    const bool layered = group && visit.BeginGroup();
    if (group && !layered) n.alpha *= n.groupAlpha;
    visit.Visit(o, n);
    const auto& kids = o.children();
    if (o.scroll && !kids.empty()) {
      visit.PushClip(n.xf.Apply(n.layout));
      for (std::size_t i = 0; i < kids.size(); ++i) {
        RectF child = ResolveRect(kids[i]->rect, n.layout);
        if (i == 0) child = ScrolledContent(*o.scroll, n.layout, child);
        self(self, *kids[i], child, n);
      }
      visit.PopClip();
    } else {
      for (auto& k : kids) self(self, *k, ResolveRect(k->rect, n.layout), n);
    }
    if (layered) visit.EndGroup(n.groupAlpha);
  };
  for (auto* roots : {&engine_.SceneRoots(), &engine_.SurvivingRoots()})
    for (auto& r : *roots) rec(rec, *r, ResolveRect(r->rect, root.layout), root);
}

}  // namespace wr::render
