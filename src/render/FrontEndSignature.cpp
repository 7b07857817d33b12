#include "render/FrontEnd.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace wr::render {

using platform::GameObject;

bool FrontEnd::PressedLook(const GameObject& o) const {
  return o.button && &o == pressedButton_ && overPressed_ && !dragging_;
}

bool FrontEnd::CaretOn() const { return std::fmod(engine_.time().realTime, 1.0) < 0.6; }

namespace {

// A 64-bit running hash of what a frame would draw.
class Signer {
public:
  void Add(std::uint64_t v) { h_ = (h_ ^ v) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull; }
  void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
  void Add(bool b) { Add(static_cast<std::uint64_t>(b ? 1 : 2)); }
  void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void Add(const std::string& s) { Add(static_cast<std::uint64_t>(std::hash<std::string>{}(s))); }
  void Add(const RectF& r) {
    Add(r.x);
    Add(r.y);
    Add(r.w);
    Add(r.h);
  }
  std::uint64_t value() const { return h_; }

private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// How much of a filled image shows, in canvas pixels along its fill: a clock bar that
// shrinks a little every frame changes the picture only when a pixel comes or goes.
std::uint64_t FilledPixels(const platform::ImageWidget& img, const RectF& screen) {
  const float amount = std::clamp(img.fillAmount, 0.f, 1.f);
  float along = 0;  // the fill's length in pixels at amount 1
  switch (img.fill) {
    case platform::FillMethod::None: return 0;  // drawn whole
    case platform::FillMethod::Horizontal: along = screen.w; break;
    case platform::FillMethod::Vertical: along = screen.h; break;
    case platform::FillMethod::Radial: along = 3.14159265f * std::max(screen.w, screen.h); break;  // the rim
  }
  return static_cast<std::uint64_t>(std::lround(amount * along));
}

}  // namespace

std::uint64_t FrontEnd::Signature() {
  FollowAppearance();
  struct V {
    FrontEnd* self;
    Signer s;
    void DrawsBackdrops() const {}  // a backdrop is drawn, so it is signed
    bool moving = false;  // a panel eases or a spinner turns: the next frame differs
    bool caret = false;   // a focused field shows its blinking caret
    void Visit(GameObject& o, const Node& n) {
      s.Add(static_cast<const void*>(&o));
      s.Add(n.layout);
      s.Add(n.xf.scale);
      s.Add(n.xf.tx);
      s.Add(n.xf.ty);
      s.Add(n.xf.sy);
      s.Add(n.alpha);
      moving = moving || n.easing;
      if (o.image) {
        const auto& img = *o.image;
        s.Add(img.picture);
        s.Add(static_cast<std::uint64_t>(img.color));
        s.Add(FilledPixels(img, n.xf.Apply(n.layout)));
        s.Add(static_cast<std::uint64_t>(img.fill));
        s.Add(img.cornerRadius);
        s.Add(!o.button || o.button->interactable);
        s.Add(self->PressedLook(o));
        moving = moving || img.picture == "spinner";
      }
      if (o.slider) {
        s.Add(o.slider->value);
        s.Add(o.slider->minValue);
        s.Add(o.slider->maxValue);
        s.Add(o.slider->rightToLeft);
      }
      if (o.text) {
        const auto& t = *o.text;
        s.Add(t.text);
        s.Add(t.rightToLeft);
        s.Add(t.fontSize);
        s.Add(t.bold);
        s.Add(static_cast<std::uint64_t>(t.color));
        s.Add(static_cast<std::uint64_t>(t.align));
        s.Add(t.latinDigits);
      }
      if (o.input) {
        s.Add(o.input->text);
        s.Add(o.input->placeholder);
        const bool focused = &o == self->focused_;
        s.Add(focused);
        if (focused) {
          caret = true;
          s.Add(self->CaretOn());
        }
      }
    }
    void PushClip(const RectF& r) {
      s.Add(std::uint64_t{1});
      s.Add(r);
    }
    void PopClip() { s.Add(std::uint64_t{2}); }
    // A group that fades as one picture signs its opacity once, where it ends.
    bool BeginGroup() {
      s.Add(std::uint64_t{3});
      return true;
    }
    void EndGroup(float alpha) {
      s.Add(std::uint64_t{4});
      s.Add(alpha);
    }
  } v{this, {}};
  v.s.Add(static_cast<const void*>(palette_));
  walk_.Walk(v);
  if (v.moving) {
    nextRedraw_ = 0;
  } else if (v.caret) {
    const double phase = std::fmod(engine_.time().realTime, 1.0);
    nextRedraw_ = phase < 0.6 ? 0.6 - phase : 1.0 - phase;
  } else {
    nextRedraw_ = std::numeric_limits<double>::infinity();
  }
  return v.s.value();
}

}  // namespace wr::render
