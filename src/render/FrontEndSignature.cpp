#include "render/FrontEnd.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "render/TextRenderer.h"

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

std::uint64_t FrontEnd::LookOf(const GameObject& o, const Node& n, const RectF& clip) const {
  Signer s;
  s.Add(n.layout);
  s.Add(n.xf.scale);
  s.Add(n.xf.tx);
  s.Add(n.xf.ty);
  s.Add(n.xf.sy);
  s.Add(n.alpha);
  s.Add(clip);
  if (o.image) {
    const auto& img = *o.image;
    s.Add(img.picture);
    s.Add(static_cast<std::uint64_t>(img.color));
    s.Add(FilledPixels(img, n.xf.Apply(n.layout)));
    s.Add(static_cast<std::uint64_t>(img.fill));
    s.Add(img.cornerRadius);
    s.Add(!o.button || o.button->interactable);
    s.Add(PressedLook(o));
    // (A child that covers it lies on the same pixels: its coming or going redraws them.)
    // A spinner turns: a new picture every frame.
    if (img.picture == "spinner") s.Add(std::bit_cast<std::uint64_t>(engine_.time().realTime));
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
    s.Add(t.suffix);
  }
  if (o.input) {
    s.Add(o.input->text);
    s.Add(o.input->placeholder);
    const bool focused = &o == focused_;
    s.Add(focused);
    if (focused) s.Add(CaretOn());
  }
  return s.value();
}

RectF FrontEnd::AreaOf(const GameObject& o, const Node& n, const TextBlock*& text) {
  RectF area{};
  auto add = [&area](const RectF& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (area.w <= 0 || area.h <= 0) {
      area = r;
      return;
    }
    const float x0 = std::min(area.x, r.x), y0 = std::min(area.y, r.y);
    area = {x0, y0, std::max(area.right(), r.right()) - x0, std::max(area.bottom(), r.bottom()) - y0};
  };
  RectF box = n.OnCanvas();
  if (o.image && o.image->picture == "spinner") {  // turned, its corners reach out
    const float grow = std::max(box.w, box.h) * 0.21f;
    box = {box.x - grow, box.y - grow, box.w + 2 * grow, box.h + 2 * grow};
  }
  if (o.image || o.slider) add(box);
  text = nullptr;
  if (const auto shown = TextToDraw(o)) {
    const PlacedText placed = PlaceText(*shown, n);
    text = placed.block;
    add(placed.screen);
    add(placed.caret);
  }
  if (area.w <= 0 || area.h <= 0) return area;
  // Edges drawn soft and the canvas scaled smooth reach a pixel further.
  constexpr float kEdge = 2;
  return {area.x - kEdge, area.y - kEdge, area.w + 2 * kEdge, area.h + 2 * kEdge};
}

namespace {

// Whole canvas pixels around `r`, inside the canvas.
RectF PixelsAround(const RectF& r) {
  const float x0 = std::max(0.f, std::floor(r.x)), y0 = std::max(0.f, std::floor(r.y));
  const float x1 = std::min(kCanvasWidth, std::ceil(r.right())), y1 = std::min(kCanvasHeight, std::ceil(r.bottom()));
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Overlap(const RectF& a, const RectF& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

RectF Union(const RectF& a, const RectF& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

// Overlapping regions become one, until none overlap.
void Merge(std::vector<RectF>& regions) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < regions.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < regions.size(); ++j)
        if (Overlap(regions[i], regions[j])) {
          regions[i] = Union(regions[i], regions[j]);
          regions.erase(regions.begin() + static_cast<long>(j));
          merged = true;
          break;
        }
  }
}

}  // namespace

// The last frame's record of `o`: where the walk order has it (a still screen walks in
// the same order), else through a table of them made at the first miss. -1: none.
long FrontEnd::DrawnBefore(const GameObject* o, std::size_t& cursor) {
  if (cursor < drawn_.size() && drawn_[cursor].object == o) return static_cast<long>(cursor++);
  if (drawnIndex_.empty() && !drawn_.empty()) {
    std::size_t size = 16;
    while (size < 2 * drawn_.size()) size *= 2;
    drawnIndex_.assign(size, kNoIndex);
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
      std::size_t at = std::hash<const GameObject*>{}(drawn_[i].object) & (size - 1);
      while (drawnIndex_[at] != kNoIndex) at = (at + 1) & (size - 1);
      drawnIndex_[at] = static_cast<std::uint32_t>(i);
    }
  }
  if (drawnIndex_.empty()) return -1;
  const std::size_t mask = drawnIndex_.size() - 1;
  for (std::size_t at = std::hash<const GameObject*>{}(o)&mask; drawnIndex_[at] != kNoIndex; at = (at + 1) & mask)
    if (drawn_[drawnIndex_[at]].object == o) return drawnIndex_[at];
  return -1;
}

FrontEnd::Damage FrontEnd::FindDamage() {
  FollowAppearance();
  struct V {
    FrontEnd* self;
    Damage damage;
    std::vector<RectF> clips{{0, 0, kCanvasWidth, kCanvasHeight}};
    std::size_t cursor = 0;
    long lastBefore = -1;
    bool moving = false;  // a panel eases or a spinner turns: the next frame differs
    bool caret = false;   // a focused field shows its blinking caret
    void DrawsBackdrops() const {}
    void Visit(GameObject& o, const Node& n) {
      moving = moving || n.easing;
      if (!(o.image || o.slider || o.text || o.input)) return;
      if (o.image && o.image->picture == "spinner") moving = true;
      if (o.input && &o == self->focused_) caret = true;
      Drawn now{&o, self->LookOf(o, n, clips.back()), {}, nullptr};
      const long before = self->DrawnBefore(&o, cursor);
      Drawn* was = before >= 0 ? &self->drawn_[static_cast<std::size_t>(before)] : nullptr;
      const bool same = was && was->look == now.look;
      if (same) {
        now.area = was->area;
        now.text = was->text;
        if (now.text) self->text_->Keep(*now.text);  // its text stays laid out while shown
      } else {
        now.area = Intersect(self->AreaOf(o, n, now.text), clips.back());
      }
      self->seen_.push_back(now);
      if (!was) {
        Add(now.area);
        return;
      }
      // What stays keeps its order; one that moved above or below another, or is drawn
      // twice, redraws all.
      if (before <= lastBefore || self->matched_[static_cast<std::size_t>(before)]) damage.whole = true;
      self->matched_[static_cast<std::size_t>(before)] = 1;
      lastBefore = before;
      if (!same) {
        Add(was->area);
        Add(now.area);
      }
    }
    void Add(const RectF& r) {
      if (r.w > 0 && r.h > 0) damage.regions.push_back(r);
    }
    void PushClip(const RectF& r) { clips.push_back(Intersect(clips.back(), r)); }
    void PopClip() { clips.pop_back(); }
    bool BeginGroup() {
      damage.whole = true;  // a panel fading as one is drawn on a layer of the whole canvas
      return false;
    }
    void EndGroup(float) {}
  } v{this, {}};
  seen_.clear();
  drawnIndex_.clear();
  matched_.assign(drawn_.size(), 0);
  walk_.Walk(v);
  for (std::size_t i = 0; i < drawn_.size(); ++i)
    if (!matched_[i]) v.Add(drawn_[i].area);  // gone: what lay under it shows again
  drawn_.swap(seen_);
  if (palette_ != drawnPalette_) v.damage.whole = true;
  drawnPalette_ = palette_;

  if (v.moving) {
    nextRedraw_ = 0;
  } else if (v.caret) {
    const double phase = std::fmod(engine_.time().realTime, 1.0);
    nextRedraw_ = phase < 0.6 ? 0.6 - phase : 1.0 - phase;
  } else {
    nextRedraw_ = std::numeric_limits<double>::infinity();
  }

  Damage& d = v.damage;
  if (d.whole) {
    d.regions.clear();
    return std::move(d);
  }
  for (RectF& r : d.regions) r = PixelsAround(r);
  std::erase_if(d.regions, [](const RectF& r) { return r.w <= 0 || r.h <= 0; });
  Merge(d.regions);
  // Many regions, or most of the canvas: one whole redraw costs less.
  constexpr std::size_t kMostRegions = 24;
  constexpr float kMostArea = 0.6f * kCanvasWidth * kCanvasHeight;
  float area = 0;
  for (const RectF& r : d.regions) area += r.w * r.h;
  if (d.regions.size() > kMostRegions || area > kMostArea) {
    d.whole = true;
    d.regions.clear();
  }
  return std::move(d);
}

}  // namespace wr::render
