#include "platform/ScreenWalk.h"

#include <algorithm>
#include <vector>

namespace wr::platform {

float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

bool ScreenWalk::Prepare(const GameObject& o, const RectF& layout, const ScreenNode& parent, ScreenNode& out,
                         bool asShown) const {
  if ((!o.activeSelf() && !asShown) || o.Destroyed()) return false;
  out.layout = layout;
  out.xf = parent.xf;
  out.alpha = parent.alpha;
  out.easing = parent.easing;
  if (o.rect.scale != 1) {
    const float px = layout.x + o.rect.pivot.x * layout.w, py = layout.y + (1 - o.rect.pivot.y) * layout.h;
    out.xf = out.xf.ScaledAbout(o.rect.scale, px, py);
  }
  if (o.animator && !asShown) {
    const auto& a = *o.animator;
    const double now = engine_.time().realTime;
    const double span = std::max(1e-3, easeSeconds_);
    // With reduced motion a panel is there, or gone, at once.
    const bool still = engine_.appearance().reducedMotion;
    const bool open = a.GetBool("Open"), exit = a.GetBool("Exit");
    float scale = 1, alpha = 1;
    if (exit && (!open || a.ChangedAt("Exit") >= a.ChangedAt("Open"))) {
      const float t = still ? 1.f : static_cast<float>(std::clamp((now - a.ChangedAt("Exit")) / span, 0.0, 1.0));
      if (t >= 1) return false;  // closed: neither drawn nor touchable
      out.easing = true;
      const float e = EaseOut(t);
      scale = 1 - 0.1f * e;
      alpha = 1 - e;
    } else if (open) {
      const float t = still ? 1.f : static_cast<float>(std::clamp((now - a.ChangedAt("Open")) / span, 0.0, 1.0));
      out.easing = out.easing || t < 1;
      const float e = EaseOut(t);
      scale = 0.9f + 0.1f * e;
      alpha = e;
    }
    if (scale != 1) out.xf = out.xf.ScaledAbout(scale, layout.x + layout.w / 2, layout.y + layout.h / 2);
    // A panel fades as one picture: its box does not let what lies under it show through.
    out.groupAlpha = alpha;
    if (out.alpha * alpha <= 0.002f) return false;
  }
  if (o.tween) {
    const TweenPose pose = PoseAt(*o.tween, engine_.time().time);
    const float cx = layout.x + layout.w / 2, cy = layout.y + layout.h / 2;
    if (pose.moveX != 0 || pose.moveY != 0) out.xf = out.xf.Moved(pose.moveX, pose.moveY);
    if (pose.scaleX != 1) out.xf = out.xf.ScaledAbout(pose.scaleX, cx, cy);
    if (pose.scaleY != pose.scaleX && pose.scaleX != 0) out.xf = out.xf.SquashedAbout(pose.scaleY / pose.scaleX, cy);
  }
  return out.alpha > 0.002f;
}

std::optional<ScreenNode> ScreenWalk::Locate(const GameObject* target) const {
  struct V {
    const GameObject* target;
    std::optional<ScreenNode> found;
    void Visit(GameObject& o, const ScreenNode& n) {
      if (&o == target) found = n;
    }
    void PushClip(const RectF&) {}
    void PopClip() {}
    bool BeginGroup() { return false; }
    void EndGroup(float) {}
  } v{target, std::nullopt};
  if (target) Walk(v);
  return v.found;
}

PointerHit ScreenWalk::HitAt(float x, float y) const {
  struct V {
    float x, y;
    std::vector<RectF> clips{{0, 0, kCanvasWidth, kCanvasHeight}};
    GameObject* top = nullptr;
    void Visit(GameObject& o, const ScreenNode& n) {
      if (!(o.image || o.button || o.input || o.scroll || o.slider)) return;
      if (n.OnCanvas().Contains(x, y) && clips.back().Contains(x, y)) top = &o;
    }
    void PushClip(const RectF& r) { clips.push_back(Intersect(clips.back(), r)); }
    void PopClip() { clips.pop_back(); }
    bool BeginGroup() { return false; }
    void EndGroup(float) {}
  } v{x, y};
  Walk(v);
  PointerHit hit;
  hit.target = v.top;
  for (GameObject* o = v.top; o; o = o->parent()) {
    if (!hit.button && o->button) hit.button = o;
    if (!hit.scroll && o->scroll) hit.scroll = o;
    if (!hit.input && o->input && !hit.button) hit.input = o;
  }
  return hit;
}

}  // namespace wr::platform
