#include "render/FrontEnd.h"

#include <algorithm>
#include <cmath>

#include "platform/PersianDigits.h"
#include "render/BidiText.h"
#include "render/Painter.h"
#include "render/TextRenderer.h"

namespace wr::render {

using platform::Color;
using platform::GameObject;
using platform::Palette;
using platform::Rgba;

namespace {

Rgba Shade(Rgba c, float k) {
  auto f = [k](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v * k, 0.f, 255.f)); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

bool HasArabic(const std::string& s) {
  for (char32_t c : DecodeUtf8(s))
    if (IsArabicScript(c)) return true;
  return false;
}

}  // namespace

void FrontEnd::DrawImage(GameObject& o, const Node& n, const RectF& screen) {
  const auto& img = *o.image;
  Rgba c = (*palette_)[img.color];
  if (o.button && !o.button->interactable)
    c = Painter::Fade(Shade(c, 0.78f), 0.5f);
  else if (PressedLook(o))
    c = Shade(c, 0.8f);
  c = Painter::Fade(c, n.alpha);
  if (c.a == 0) return;
  const Picture* pic = img.picture.empty() ? nullptr : &painter_->PictureFor(img.picture);
  if (pic && !pic->texture) pic = nullptr;
  const float radius = img.cornerRadius * n.xf.scale;
  const float amount = std::clamp(img.fillAmount, 0.f, 1.f);
  auto whole = [&] {
    // A spinner turns once a second.
    const double angle = img.picture == "spinner" ? std::fmod(engine_.time().realTime, 1.0) * 360 : 0;
    if (pic)
      painter_->DrawTexture(pic->texture.get(), screen, c, angle);
    else
      painter_->FillRounded(screen, radius, c);
  };
  switch (img.fill) {
    case platform::FillMethod::None: whole(); break;
    case platform::FillMethod::Horizontal:
      if (amount <= 0) break;
      painter_->PushClip({screen.x, screen.y, screen.w * amount, screen.h});
      whole();
      painter_->PopClip();
      break;
    case platform::FillMethod::Vertical:
      if (amount <= 0) break;
      painter_->PushClip({screen.x, screen.bottom() - screen.h * amount, screen.w, screen.h * amount});
      whole();
      painter_->PopClip();
      break;
    case platform::FillMethod::Radial: {
      const bool ellipse = radius >= std::min(screen.w, screen.h) / 2 - 0.5f;
      painter_->FillRadial(screen, amount, ellipse, c, pic);
      break;
    }
  }
}

// A bar that fills from one end (the experience bars): the track, and the filled part
// laid on it with the same height and rounding, so nothing lies between them.
void FrontEnd::DrawSlider(const GameObject& o, const Node& n, const RectF& screen) {
  const auto& s = *o.slider;
  const float span = s.maxValue - s.minValue;
  const float t = span > 0 ? std::clamp((s.value - s.minValue) / span, 0.f, 1.f) : 0;
  const float th = std::max(8.f, screen.h * 0.6f);
  const RectF track{screen.x, screen.y + (screen.h - th) / 2, screen.w, th};
  const platform::Palette& p = *palette_;
  painter_->FillRounded(track, th / 2, Painter::Fade(p[Color::Unscored], n.alpha));
  if (t <= 0) return;
  // Never shorter than its own rounding: a sliver of experience still shows as a dot.
  const float filled = std::max(th, track.w * t);
  const float start = s.rightToLeft ? track.right() - filled : track.x;
  painter_->FillRounded({start, track.y, filled, th}, th / 2, Painter::Fade(p[Color::Accent], n.alpha));
}

FrontEnd::PlacedText FrontEnd::PlaceText(const ShownText& text, const Node& n) {
  const platform::TextWidget& t = text.style;
  const RectF& box = n.layout;
  TextStyle style{static_cast<int>(std::lround(t.fontSize)), Rgba{text.ink.r, text.ink.g, text.ink.b, 255}, t.bold,
                  t.rightToLeft, t.align};
  const int boxW = static_cast<int>(std::lround(box.w)), boxH = static_cast<int>(std::lround(box.h));
  const TextBlock& block = text_->Layout(text.content, style, boxW, boxH);
  float w = static_cast<float>(block.width), h = static_cast<float>(block.height);
  if (w > 0 && boxW > 0 && w > box.w) {  // still too wide at half size: squeeze to the box
    h *= box.w / w;
    w = box.w;
  }
  float x = box.x + (box.w - w) / 2;
  if (t.align == platform::TextAlign::Left) x = box.x;
  if (t.align == platform::TextAlign::Right) x = box.right() - w;
  PlacedText placed{&block, n.xf.Apply(RectF{x, box.y + (box.h - h) / 2, w, h}), {}};
  if (text.caret) {
    const RectF shownBox = n.xf.Apply(box);
    const float ch = std::max(t.fontSize, 12.f) * n.xf.scale;
    float cx = t.rightToLeft ? placed.screen.x - 4 * n.xf.scale : placed.screen.right() + 2 * n.xf.scale;
    if (text.content.empty()) cx = placed.screen.x;
    placed.caret = {cx, shownBox.y + (shownBox.h - ch) / 2, std::max(2.f, 3 * n.xf.scale), ch};
  }
  return placed;
}

void FrontEnd::DrawText(const ShownText& text, const Node& n) {
  const PlacedText placed = PlaceText(text, n);
  if (placed.block->texture && Intersect(placed.screen, painter_->clip()).w > 0)
    painter_->DrawTexture(placed.block->texture.get(), placed.screen,
                          Painter::Fade(Rgba{255, 255, 255, text.ink.a}, n.alpha));
  if (text.caret) painter_->FillRect(placed.caret, Painter::Fade((*palette_)[Color::Accent], n.alpha));
}

namespace {

// Whether an opaque plain child image covers this object's image exactly (a cell under
// its scored look, a mark under its colour): drawing both would fill the same pixels twice.
bool CoveredByChild(const GameObject& o, const Palette& palette) {
  const auto& img = *o.image;
  if (img.fill != platform::FillMethod::None || o.button) return false;
  for (const auto& child : o.children()) {
    const GameObject& c = *child;
    if (!c.activeSelf() || c.Destroyed() || !c.image || c.tween || c.animator || c.button) continue;
    const auto& cover = *c.image;
    const platform::RectTransform& r = c.rect;
    const bool stretched = r.anchorMin == platform::Vec2{0, 0} && r.anchorMax == platform::Vec2{1, 1} &&
                           r.sizeDelta == platform::Vec2{0, 0} && r.anchoredPosition == platform::Vec2{0, 0};
    if (stretched && cover.picture.empty() && cover.fill == platform::FillMethod::None &&
        cover.cornerRadius == img.cornerRadius && palette[cover.color].a == 255)
      return true;
  }
  return false;
}

}  // namespace

std::optional<FrontEnd::ShownText> FrontEnd::TextToDraw(const GameObject& o) const {
  // Numbers are read in Persian digits, in a field too (what is typed keeps its digits;
  // only the picture of it changes), unless the text keeps Latin ones (typed-back codes).
  auto shown = [](const platform::TextWidget& t, const std::string& text) {
    return t.latinDigits ? text : platform::ToPersianDigits(text);
  };
  if (o.input) {
    platform::TextWidget style = o.text ? *o.text : platform::TextWidget{};
    if (!o.text) style.rightToLeft = HasArabic(o.input->text.empty() ? o.input->placeholder : o.input->text);
    const bool focused = &o == focused_;
    if (o.input->text.empty() && !focused)
      return ShownText{style, shown(style, o.input->placeholder), (*palette_)[Color::TextMuted], false};
    return ShownText{style, shown(style, o.input->text), (*palette_)[style.color], focused && CaretOn()};
  }
  if (o.text && !o.text->text.empty())
    return ShownText{*o.text, shown(*o.text, o.text->text + o.text->suffix), (*palette_)[o.text->color], false};
  return std::nullopt;
}

void FrontEnd::DrawNode(GameObject& o, const Node& n) {
  const RectF screen = n.xf.Apply(n.layout);
  const bool visible = Intersect(screen, painter_->clip()).w > 0 && Intersect(screen, painter_->clip()).h > 0;
  if (o.image && visible && !CoveredByChild(o, *palette_)) DrawImage(o, n, screen);
  if (o.slider && visible) DrawSlider(o, n, screen);
  if (const auto text = TextToDraw(o)) DrawText(*text, n);
}

void FrontEnd::DrawCanvas() {
  if (!ok_) return;
  FollowAppearance();
  SDL_SetRenderTarget(renderer_.get(), canvas_.get());
  painter_->PopClip();  // back to the whole canvas: a new target starts unclipped
  const Rgba bg = (*palette_)[Color::Background];
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_.get(), bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_.get());
  struct V {
    FrontEnd* self;
    void DrawsBackdrops() const {}
    void Visit(GameObject& o, const Node& n) { self->DrawNode(o, n); }
    void PushClip(const RectF& r) { self->painter_->PushClip(r); }
    void PopClip() { self->painter_->PopClip(); }
    bool BeginGroup() { return self->BeginGroup(); }
    void EndGroup(float alpha) { self->EndGroup(alpha); }
  } v{this};
  walk_.Walk(v);
  if (focused_ && !Locate(focused_)) Focus(nullptr);
  text_->EndFrame();
  drawnOnce_ = true;
}

// The region is whole canvas pixels: its background fill and its clip cover the same ones.
void FrontEnd::DrawRegion(const RectF& region) {
  SDL_SetRenderTarget(renderer_.get(), canvas_.get());
  painter_->PopClip();  // back to the whole canvas: a new target starts unclipped
  painter_->PushClip(region);
  const Rgba bg = (*palette_)[Color::Background];
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_.get(), bg.r, bg.g, bg.b, 255);
  const SDL_Rect r{static_cast<int>(region.x), static_cast<int>(region.y), static_cast<int>(region.w),
                   static_cast<int>(region.h)};
  SDL_RenderFillRect(renderer_.get(), &r);
  // Only the objects whose drawing reaches the region; no layers (a fading group redraws
  // the whole canvas).
  // The walk meets the objects in the order FindDamage kept them.
  struct V {
    FrontEnd* self;
    const RectF& region;
    std::size_t next = 0;
    void DrawsBackdrops() const {}
    void Visit(GameObject& o, const Node& n) {
      if (next >= self->drawn_.size() || self->drawn_[next].object != &o) return;  // draws nothing
      const RectF touched = Intersect(self->drawn_[next++].area, region);
      if (touched.w > 0 && touched.h > 0) self->DrawNode(o, n);
    }
    void PushClip(const RectF& r) { self->painter_->PushClip(r); }
    void PopClip() { self->painter_->PopClip(); }
    bool BeginGroup() { return false; }
    void EndGroup(float) {}
  } v{this, region};
  walk_.Walk(v);
  painter_->PopClip();
}

// A fading group is drawn on a layer that starts as a copy of what lies under it, so the
// layer is opaque, and is then laid over that with the group's opacity: the same as
// fading the subtree as one picture, with blending the software renderer has.
bool FrontEnd::BeginGroup() {
  SDL_Texture* under = groupDepth_ == 0 ? canvas_.get() : groups_[groupDepth_ - 1].get();
  if (groupDepth_ == groups_.size()) {
    TexturePtr made{SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight))};
    if (!made) return false;
    groups_.push_back(std::move(made));
  }
  SDL_Texture* layer = groups_[groupDepth_++].get();
  SDL_SetRenderTarget(renderer_.get(), layer);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(under, &mode);
  SDL_SetTextureBlendMode(under, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_.get(), under, nullptr, nullptr);
  SDL_SetTextureBlendMode(under, mode);
  painter_->ApplyClip();
  return true;
}

void FrontEnd::EndGroup(float alpha) {
  SDL_Texture* layer = groups_[--groupDepth_].get();
  SDL_Texture* under = groupDepth_ == 0 ? canvas_.get() : groups_[groupDepth_ - 1].get();
  SDL_SetRenderTarget(renderer_.get(), under);
  painter_->ApplyClip();
  SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(layer, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255)));
  SDL_RenderCopy(renderer_.get(), layer, nullptr, nullptr);
}

}  // namespace wr::render
