#include <vector>

#include "render/FrontEndWalk.h"

namespace wr::render {

using platform::GameObject;

FrontEnd::Hit FrontEnd::HitTest(float x, float y) const {
  struct V {
    float x, y;
    std::vector<RectF> clips{kCanvas};
    GameObject* top = nullptr;
    void Visit(GameObject& o, const Node& n) {
      if (!(o.image || o.button || o.input || o.scroll || o.slider)) return;
      const RectF r = n.xf.Apply(n.layout);
      if (r.Contains(x, y) && clips.back().Contains(x, y)) top = &o;
    }
    void PushClip(const RectF& r) { clips.push_back(Intersect(clips.back(), r)); }
    void PopClip() { clips.pop_back(); }
    bool BeginGroup() { return false; }
    void EndGroup(float) {}
  } v{x, y};
  Walk(Node{kCanvas, {}, 1}, v);
  Hit hit;
  hit.target = v.top;
  for (GameObject* o = v.top; o; o = o->parent()) {
    if (!hit.button && o->button) hit.button = o;
    if (!hit.scroll && o->scroll) hit.scroll = o;
    if (!hit.input && o->input && !hit.button) hit.input = o;
  }
  return hit;
}

GameObject* FrontEnd::ButtonAt(float x, float y) const { return HitTest(x, y).button; }

GameObject* FrontEnd::focusedInput() const { return focused_ && Locate(focused_) ? focused_ : nullptr; }

}  // namespace wr::render
