/*
 * Runs the SDL window, drawing and input for a tree of game objects laid out on a canvas of fixed
 * size. Walk resolves rectangles, transforms and opacity through Prepare and hands them to a
 * visitor; drawing, hit testing, lookup and change detection are such visitors, so they agree on
 * where things are. PumpEvents turns window positions into canvas positions and updates the press,
 * drag and focus state that the next drawing reads. RenderIfChanged compares a hash of the tree
 * with the last one before it repaints. Remembered objects are raw pointers, so they must be found
 * in the live tree before they are dereferenced.
 */
#include "render/FrontEnd.h"

#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/FrameWake.h"
#include "platform/Log.h"
#include "platform/PersianDigits.h"
#include "platform/PersianKeyboard.h"
#include "render/BidiText.h"
#include "render/Painter.h"
#include "render/SdlAudio.h"
#include "render/SingleInstance.h"
#include "render/TextRenderer.h"

namespace wr::render {

using platform::Color;
using platform::GameObject;
using platform::Palette;
using platform::Rgba;

// Key positions reach the game as SDL reports them: USB HID usage ids.
static_assert(SDL_SCANCODE_A == platform::scancode::A && SDL_SCANCODE_Z == platform::scancode::Z &&
              SDL_SCANCODE_BACKSPACE == platform::scancode::Backspace &&
              SDL_SCANCODE_RETURN == platform::scancode::Return && SDL_SCANCODE_COMMA == platform::scancode::Comma &&
              SDL_SCANCODE_KP_ENTER == platform::scancode::KeypadEnter);

namespace {

constexpr float kDragThreshold = 12;     // canvas pixels before a press becomes a drag
constexpr float kWheelStep = 80;         // canvas pixels per wheel notch
constexpr int kAssumedRefreshRate = 60;  // when the display does not tell

float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

// Scales the colour channels and leaves alpha alone. The clamp comes before the narrowing cast,
// since a float beyond 255 does not fit a byte: 200 with k = 1.5 becomes 255, not 300.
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

// Builds the parts in the order they depend on each other: video, window, renderer, canvas, then
// painter and text. A failed step logs and returns early, before ok_ is assigned at the end;
// drawing methods test ok_ first, and a few others test the single pointer they need.
FrontEnd::FrontEnd(platform::Engine& engine, platform::LatchedInput& input, FrontEndOptions options)
    : engine_(engine), input_(input), options_(std::move(options)), palette_(&platform::Palette::Of(options_.palette)) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    platform::Log::Error(std::string("SDL video: ") + SDL_GetError());
    return;
  }
  IMG_Init(IMG_INIT_PNG);
  // Set as soon as the subsystem is up, so that the early returns below also leave a session that
  // can shut SDL down.
  video_ = LibrarySession([] {
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  });
  // SDL reads this hint when a texture is created, so it has to be set before the first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // A software renderer writes straight to the window's own pixels, not through GL.
  if (options_.softwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options_.windowWidth, options_.windowHeight, flags));
  if (!window_) {
    platform::Log::Error(std::string("SDL window: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(window_.get(), 180, 320);
  // SDL keeps its own copy of the icon, so the surface may go at the end of this statement.
  if (SurfacePtr icon = MakeBuiltinArt("logo", 64, *palette_)) SDL_SetWindowIcon(window_.get(), icon.get());
  if (!options_.softwareRenderer)
    renderer_.reset(SDL_CreateRenderer(
        window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  // Reached when software was asked for and also when the accelerated renderer could not be
  // created, so a machine without usable acceleration still gets a picture.
  if (!renderer_)
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  if (!renderer_) {
    platform::Log::Error(std::string("SDL renderer: ") + SDL_GetError());
    return;
  }
  // Everything is drawn into this texture at canvas size and only then scaled to the window, so
  // layout does not depend on the window's size.
  canvas_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)));
  if (!canvas_) {
    platform::Log::Error(std::string("SDL canvas: ") + SDL_GetError());
    return;
  }
  SDL_SetTextureScaleMode(canvas_.get(), SDL_ScaleModeLinear);
  painter_ = std::make_unique<Painter>(renderer_.get(), options_.assetsDir, *palette_);
  text_ = std::make_unique<TextRenderer>(renderer_.get(), options_.assetsDir + "/fonts");
  SDL_StopTextInput();  // on only while a text field has the focus or the board takes letters
  ok_ = text_->ok();
  // Work from other threads wakes WaitForEvents with an event of our own, one at a time.
  wakeEvent_ = SDL_RegisterEvents(1);
  // SDL returns this value when no event numbers are left; then no wake hook is set and waiting
  // ends only by other events or the timeout.
  if (wakeEvent_ != static_cast<std::uint32_t>(-1)) {
    // The hook runs on other threads, so it captures the event type and the shared flag by value
    // instead of reaching through this object. The flag stays true from the push until PumpEvents
    // reads the event, so a burst of calls puts one event in the queue.
    platform::FrameWake::Set([type = wakeEvent_, pending = wakePending_] {
      if (pending->exchange(true)) return;
      SDL_Event e{};
      e.type = type;
      SDL_PushEvent(&e);
    });
  }
}

// The members go in reverse order: text and pictures, canvas, renderer, window, and last
// the video subsystem.
FrontEnd::~FrontEnd() {
  platform::FrameWake::Set(
      nullptr);  // before SDL goes: no thread may push an event then  if (keepAwake_ == 1) SDL_EnableScreenSaver();
}

std::unique_ptr<platform::Audio> FrontEnd::MakeAudio(const std::string& assetsDir) {
  return std::make_unique<SdlAudio>(assetsDir + "/sounds");
}

// Works without a painter as well, when construction stopped early. Signature hashes the palette's
// address, so a switch causes a repaint even if no object changed.
void FrontEnd::SetPalette(platform::PaletteName name) {
  palette_ = &platform::Palette::Of(name);
  if (painter_) painter_->SetPalette(*palette_);
}

const char* FrontEnd::rendererName() const {
  SDL_RendererInfo info;
  return renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0 ? info.name : "none";
}

bool FrontEnd::CopyText(const std::string& text) const {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  platform::Log::Warn(std::string("cannot copy to the clipboard: ") + SDL_GetError());
  return false;
}

std::string FrontEnd::ClipboardText() const {
  // The buffer belongs to the caller and must go back through SDL_free, which accepts null.
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

// Seconds between frames: the game's target, but no faster than the display. On a 60 Hz display a
// target of 30 gives 1/30, a target of 120 gives 1/60, and a target of zero or less follows the
// display.
double FrontEnd::FrameInterval() const {
  const int target = engine_.screen().targetFrameRate;
  SDL_DisplayMode mode{};
  const int refresh = window_ && SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0
                          ? mode.refresh_rate
                          : kAssumedRefreshRate;
  return 1.0 / (target > 0 ? std::min(target, refresh) : refresh);
}

// ---- Tree walk ---------------------------------------------------------------------

bool FrontEnd::Prepare(const GameObject& o, const RectF& layout, const Node& parent, Node& out) const {
  // Fills the node of one object from its parent's node: transform, opacity and whether something
  // above is easing. A false result drops the object with its whole subtree, from drawing and from
  // touch alike, because both go through Walk.
  if (!o.activeSelf() || o.Destroyed()) return false;
  out.layout = layout;
  out.xf = parent.xf;
  out.alpha = parent.alpha;
  out.easing = parent.easing;
  if (o.rect.scale != 1) {
    // The pivot's y counts from the bottom while layout y grows downwards, hence 1 - y: in a box
    // at y = 100 and 50 high, a pivot y of 1 lies at 100, the top edge.
    const float px = layout.x + o.rect.pivot.x * layout.w, py = layout.y + (1 - o.rect.pivot.y) * layout.h;
    out.xf = out.xf.ScaledAbout(o.rect.scale, px, py);
  }
  if (o.animator) {
    const auto& a = *o.animator;
    const double now = engine_.time().realTime;
    // The lower bound keeps the divisions below valid when the animation time is set to zero.
    const double span = std::max(1e-3, options_.animTime.count());
    const bool open = a.GetBool("Open"), exit = a.GetBool("Exit");
    float scale = 1, alpha = 1;
    // When both flags are set, the one that changed last wins, and a tie goes to closing. With
    // neither set the panel is shown at full size and opacity.
    if (exit && (!open || a.ChangedAt("Exit") >= a.ChangedAt("Open"))) {
      const float t = static_cast<float>(std::clamp((now - a.ChangedAt("Exit")) / span, 0.0, 1.0));
      if (t >= 1) return false;  // closed: neither drawn nor touchable
      out.easing = true;
      // Halfway through closing e is 0.875, so the panel has shrunk to 0.9125 of its size and kept
      // 0.125 of its opacity. Opening runs the same curve the other way, from 0.9 up to 1.
      const float e = EaseOut(t);
      scale = 1 - 0.1f * e;
      alpha = 1 - e;
    } else if (open) {
      const float t = static_cast<float>(std::clamp((now - a.ChangedAt("Open")) / span, 0.0, 1.0));
      // Keeps the parent's flag, so the children of an easing panel count as easing even when
      // their own animation is over.
      out.easing = out.easing || t < 1;
      const float e = EaseOut(t);
      scale = 0.9f + 0.1f * e;
      alpha = e;
    }
    if (scale != 1) out.xf = out.xf.ScaledAbout(scale, layout.x + layout.w / 2, layout.y + layout.h / 2);
    // A panel fades as one picture: its box does not let what lies under it show through.
    out.groupAlpha = alpha;
    // 0.002 of full opacity is about half a step of an 8-bit channel, so nothing visible is lost.
    if (out.alpha * alpha <= 0.002f) return false;
  }
  if (o.tween) {
    // Tweens run on the engine's time, while the panel animation above runs on its real time.
    const platform::TweenPose pose = platform::PoseAt(*o.tween, engine_.time().time);
    const float cx = layout.x + layout.w / 2, cy = layout.y + layout.h / 2;
    if (pose.moveX != 0 || pose.moveY != 0) out.xf = out.xf.Moved(pose.moveX, pose.moveY);
    if (pose.scaleX != 1) out.xf = out.xf.ScaledAbout(pose.scaleX, cx, cy);
    // The step before has already scaled both axes by scaleX, so only the ratio is left for the
    // height: scaleX 0.8 and scaleY 0.4 give a further 0.5. A zero scaleX is skipped, since it
    // cannot be divided by.
    if (pose.scaleY != pose.scaleX && pose.scaleX != 0) out.xf = out.xf.SquashedAbout(pose.scaleY / pose.scaleX, cy);
  }
  return out.alpha > 0.002f;
}

// Visits the tree depth first, parents before children and siblings in order, so what is visited
// later lies on top. Visitors supply Visit, PushClip, PopClip, BeginGroup and EndGroup; pushes and
// pops are balanced, as are the groups that BeginGroup accepted.
template <class Visit>
void FrontEnd::Walk(const Node& root, Visit&& visit) const {
  // A lambda cannot name itself, so it receives itself as the first argument in order to recurse.
  auto rec = [&](auto& self, GameObject& o, const RectF& layout, const Node& parent) -> void {
    Node n;
    if (!Prepare(o, layout, parent, n)) return;
    // A fading group is drawn on a layer; without one, each of its objects fades alone.
    const bool group = n.groupAlpha < 1;
    const bool layered = group && visit.BeginGroup();
    // Without a layer the group's opacity goes into the node, and the children inherit it from
    // there. With a layer it must stay out, or it would be applied twice.
    if (group && !layered) n.alpha *= n.groupAlpha;
    visit.Visit(o, n);
    const auto& kids = o.children();
    if (o.scroll && !kids.empty()) {
      // Pushed after the scroll object itself was visited, so only its children are clipped to its
      // rectangle.
      visit.PushClip(n.xf.Apply(n.layout));
      for (std::size_t i = 0; i < kids.size(); ++i) {
        RectF child = ResolveRect(kids[i]->rect, n.layout);
        // Only the first child is the content that moves; further children keep their place in the
        // view but are clipped as well.
        if (i == 0) child = ScrolledContent(*o.scroll, n.layout, child);
        self(self, *kids[i], child, n);
      }
      visit.PopClip();
    } else {
      for (auto& k : kids) self(self, *k, ResolveRect(k->rect, n.layout), n);
    }
    if (layered) visit.EndGroup(n.groupAlpha);
  };
  // Surviving roots come after the scene's roots, so they are drawn over the scene and win the hit
  // test.
  for (auto* roots : {&engine_.SceneRoots(), &engine_.SurvivingRoots()})
    for (auto& r : *roots) rec(rec, *r, ResolveRect(r->rect, root.layout), root);
}

namespace {
const RectF kCanvas{0, 0, kCanvasWidth, kCanvasHeight};
}

// Gives the target's current node, or nothing when it is null, gone, inactive or faded out. Only
// addresses are compared and the target is not dereferenced, so a pointer to an object that may
// have been destroyed can be passed in.
std::optional<FrontEnd::Node> FrontEnd::Locate(const GameObject* target) const {
  struct V {
    const GameObject* target;
    std::optional<Node> found;
    void Visit(GameObject& o, const Node& n) {
      if (&o == target) found = n;
    }
    void PushClip(const RectF&) {}
    void PopClip() {}
    bool BeginGroup() { return false; }
    void EndGroup(float) {}
  } v{target, std::nullopt};
  if (target) Walk(Node{kCanvas, {}, 1}, v);
  return v.found;
}

std::optional<RectF> FrontEnd::CanvasRectOf(const GameObject& object) const {
  auto n = Locate(&object);
  if (!n) return std::nullopt;
  return n->xf.Apply(n->layout);
}

// Finds the topmost touchable object under a canvas point, then looks upwards for who should
// react. A picture inside a button inside a scroll area thus gives that button and that scroll
// area.
FrontEnd::Hit FrontEnd::HitTest(float x, float y) const {
  struct V {
    float x, y;
    // Starts with the canvas, so back() is valid without any scroll area, and points in the bars
    // beside the canvas hit nothing.
    std::vector<RectF> clips{kCanvas};
    GameObject* top = nullptr;
    void Visit(GameObject& o, const Node& n) {
      // Objects with only text, or with nothing, let the pointer through to what lies under them.
      if (!(o.image || o.button || o.input || o.scroll || o.slider)) return;
      const RectF r = n.xf.Apply(n.layout);
      // Overwritten by each later match, which leaves the one drawn last, on top.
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
    // A button at or below the field wins: pressing a clear button inside a text field does not
    // focus the field.
    if (!hit.input && o->input && !hit.button) hit.input = o;
  }
  return hit;
}

GameObject* FrontEnd::ButtonAt(float x, float y) const { return HitTest(x, y).button; }

// Looks the field up before handing it out, so callers may dereference the result; null when it
// has left the tree or is hidden.
GameObject* FrontEnd::focusedInput() const { return focused_ && Locate(focused_) ? focused_ : nullptr; }

// ---- Drawing -----------------------------------------------------------------------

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
  // A picture without a texture is treated as no picture, and the plain rounded shape stands in
  // for it.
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
      // A partial fill draws the full shape through a clip, so pictures and corners are cut, not
      // squeezed: 200 wide at 0.25 shows the left 50 pixels.
      painter_->PushClip({screen.x, screen.y, screen.w * amount, screen.h});
      whole();
      painter_->PopClip();
      break;
    case platform::FillMethod::Vertical:
      if (amount <= 0) break;
      // Fills from the bottom up: 100 high at 0.3 shows the lowest 30 pixels.
      painter_->PushClip({screen.x, screen.bottom() - screen.h * amount, screen.w, screen.h * amount});
      whole();
      painter_->PopClip();
      break;
    case platform::FillMethod::Radial: {
      // Corners that reach half the shorter side make a round shape; the half pixel allows for
      // rounding. For 80 by 80 the limit is 39.5, so a radius of 40 counts as round.
      const bool ellipse = radius >= std::min(screen.w, screen.h) / 2 - 0.5f;
      painter_->FillRadial(screen, amount, ellipse, c, pic);
      break;
    }
  }
}

void FrontEnd::DrawSlider(const GameObject& o, const Node& n, const RectF& screen) {
  const auto& s = *o.slider;
  const float span = s.maxValue - s.minValue;
  // An empty or reversed range puts the knob at the start instead of dividing by zero. With a
  // range of 0 to 10, a value of 2.5 gives 0.25.
  const float t = span > 0 ? std::clamp((s.value - s.minValue) / span, 0.f, 1.f) : 0;
  const float th = std::max(6.f, screen.h * 0.35f);
  const RectF track{screen.x, screen.y + (screen.h - th) / 2, screen.w, th};
  const platform::Palette& p = *palette_;
  painter_->FillRounded(track, th / 2, Painter::Fade(p[Color::Unscored], n.alpha));
  const float filled = track.w * t;
  const float start = s.rightToLeft ? track.right() - filled : track.x;
  if (t > 0) painter_->FillRounded({start, track.y, filled, th}, th / 2, Painter::Fade(p[Color::Accent], n.alpha));
  const float d = std::min(screen.h, screen.w);
  // The knob is centred on the moving end of the fill. At 0.25 on a track 200 wide that is 50
  // pixels from the left, or from the right edge when the slider runs right to left; at the ends
  // the knob overhangs by half its width.
  const float edge = s.rightToLeft ? start : track.x + filled;
  const RectF knob{edge - d / 2, screen.y + (screen.h - d) / 2, d, d};
  painter_->FillRounded(knob, d / 2, Painter::Fade(p[Color::Panel], n.alpha));
}

// Lays the text out in the widget's own units and transforms the finished block, so an easing or
// scaled panel does not change the font size or the line breaks.
void FrontEnd::DrawText(const platform::TextWidget& t, const std::string& content, Rgba ink, const Node& n,
                        bool caret) {
  const RectF& box = n.layout;
  // The layout is asked for in opaque ink and the opacity is applied when the block is drawn, so a
  // fade does not change the requested style.
  TextStyle style{static_cast<int>(std::lround(t.fontSize)), Rgba{ink.r, ink.g, ink.b, 255}, t.bold, t.rightToLeft,
                  t.align};
  const int boxW = static_cast<int>(std::lround(box.w)), boxH = static_cast<int>(std::lround(box.h));
  const TextBlock& block = text_->Layout(content, style, boxW, boxH);
  float w = static_cast<float>(block.width), h = static_cast<float>(block.height);
  // Both sides shrink by the same factor to keep the letters' shape: a block of 200 by 40 in a box
  // 100 wide becomes 100 by 20.
  if (w > 0 && boxW > 0 && w > box.w) {  // still too wide at half size: squeeze to the box
    h *= box.w / w;
    w = box.w;
  }
  float x = box.x + (box.w - w) / 2;
  if (t.align == platform::TextAlign::Left) x = box.x;
  if (t.align == platform::TextAlign::Right) x = box.right() - w;
  const RectF placed{x, box.y + (box.h - h) / 2, w, h};
  const RectF screen = n.xf.Apply(placed);
  // The tint is white so that the block keeps the colours it was made with. The caret below does
  // not depend on this test or on a texture, so an empty field still shows one.
  if (block.texture && Intersect(screen, painter_->clip()).w > 0)
    painter_->DrawTexture(block.texture.get(), screen, Painter::Fade(Rgba{255, 255, 255, ink.a}, n.alpha));
  if (caret) {
    const float ch = std::max(t.fontSize, 12.f) * n.xf.scale;
    const float cy = n.xf.Apply(box).y + (n.xf.Apply(box).h - ch) / 2;
    // New text appears at the left end of right-to-left text and at the right end otherwise, so
    // the caret stands there.
    float cx = t.rightToLeft ? screen.x - 4 * n.xf.scale : screen.right() + 2 * n.xf.scale;
    if (content.empty()) cx = screen.x;
    painter_->FillRect({cx, cy, std::max(2.f, 3 * n.xf.scale), ch}, Painter::Fade((*palette_)[Color::Accent], n.alpha));
  }
}

namespace {

// Whether an opaque plain child image covers this object's image exactly (a cell under
// its scored look, a mark under its colour): drawing both would fill the same pixels twice.
bool CoveredByChild(const GameObject& o, const Palette& palette) {
  // Works on the object's own image, which the caller has already checked to be present.
  const auto& img = *o.image;
  if (img.fill != platform::FillMethod::None || o.button) return false;
  for (const auto& child : o.children()) {
    const GameObject& c = *child;
    // A tween or an animator can move or fade the child and a button can change its colour, so
    // such a child is not counted as a cover.
    if (!c.activeSelf() || c.Destroyed() || !c.image || c.tween || c.animator || c.button) continue;
    const auto& cover = *c.image;
    const platform::RectTransform& r = c.rect;
    // Anchors at opposite corners with no size change and no offset mean that the child's
    // rectangle equals the parent's. Equal corner radii are needed too, or the parent would show
    // at the corners.
    const bool stretched = r.anchorMin == platform::Vec2{0, 0} && r.anchorMax == platform::Vec2{1, 1} &&
                           r.sizeDelta == platform::Vec2{0, 0} && r.anchoredPosition == platform::Vec2{0, 0};
    if (stretched && cover.picture.empty() && cover.fill == platform::FillMethod::None &&
        cover.cornerRadius == img.cornerRadius && palette[cover.color].a == 255)
      return true;
  }
  return false;
}

}  // namespace

void FrontEnd::DrawNode(GameObject& o, const Node& n) {
  const RectF screen = n.xf.Apply(n.layout);
  // Images and sliders outside the clip are skipped here; DrawText makes its own test once it
  // knows how large the text is.
  const bool visible = Intersect(screen, painter_->clip()).w > 0 && Intersect(screen, painter_->clip()).h > 0;
  if (o.image && visible && !CoveredByChild(o, *palette_)) DrawImage(o, n, screen);
  if (o.slider && visible) DrawSlider(o, n, screen);
  // Numbers are read in Persian digits; what a player types is shown as typed.
  auto shown = [](const platform::TextWidget& t, const std::string& text) {
    return t.latinDigits ? text : platform::ToPersianDigits(text);
  };
  if (o.input) {
    // A field without a text widget gets a default style, whose direction follows what it holds,
    // or the placeholder while it is empty.
    platform::TextWidget style = o.text ? *o.text : platform::TextWidget{};
    if (!o.text) style.rightToLeft = HasArabic(o.input->text.empty() ? o.input->placeholder : o.input->text);
    const bool focused = &o == focused_;
    // Focus hides the placeholder, so the caret stands in an empty field.
    if (o.input->text.empty() && !focused)
      DrawText(style, shown(style, o.input->placeholder), (*palette_)[Color::TextMuted], n, false);
    else
      DrawText(style, o.input->text, (*palette_)[style.color], n, focused && CaretOn());
  } else if (o.text && !o.text->text.empty()) {
    DrawText(*o.text, shown(*o.text, o.text->text), (*palette_)[o.text->color], n, false);
  }
}

// Paints the tree onto the canvas texture without touching the window. Render shows the result,
// and Screenshot calls this alone when nothing has been drawn yet.
void FrontEnd::DrawCanvas() {
  if (!ok_) return;
  SDL_SetRenderTarget(renderer_.get(), canvas_.get());
  painter_->PopClip();  // back to the whole canvas: a new target starts unclipped
  const Rgba bg = (*palette_)[Color::Background];
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_.get(), bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_.get());
  struct V {
    FrontEnd* self;
    void Visit(GameObject& o, const Node& n) { self->DrawNode(o, n); }
    void PushClip(const RectF& r) { self->painter_->PushClip(r); }
    void PopClip() { self->painter_->PopClip(); }
    bool BeginGroup() { return self->BeginGroup(); }
    void EndGroup(float alpha) { self->EndGroup(alpha); }
  } v{this};
  Walk(Node{kCanvas, {}, 1}, v);
  // A field that was destroyed or hidden loses the focus here, after the walk, so the focus does
  // not change while the tree is being drawn.
  if (focused_ && !Locate(focused_)) Focus(nullptr);
  text_->EndFrame();
  drawnOnce_ = true;
}

// A fading group is drawn on a layer that starts as a copy of what lies under it, so the
// layer is opaque, and is then laid over that with the group's opacity: the same as
// fading the subtree as one picture, with blending the software renderer has.
bool FrontEnd::BeginGroup() {
  // Layers are kept by nesting depth and reused by later groups and frames, so textures are
  // created only when the nesting gets deeper than before.
  SDL_Texture* under = groupDepth_ == 0 ? canvas_.get() : groups_[groupDepth_ - 1].get();
  if (groupDepth_ == groups_.size()) {
    TexturePtr made{SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight))};
    // Walk then fades the group's objects one by one instead of skipping them.
    if (!made) return false;
    groups_.push_back(std::move(made));
  }
  SDL_Texture* layer = groups_[groupDepth_++].get();
  SDL_SetRenderTarget(renderer_.get(), layer);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(under, &mode);
  // The pixels below must be copied, not blended. The old mode is put back because an outer layer
  // may itself be the source here.
  SDL_SetTextureBlendMode(under, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_.get(), under, nullptr, nullptr);
  SDL_SetTextureBlendMode(under, mode);
  // The new target starts without a clip, which the full copy above needs; the painter's current
  // clip is restored for the drawing that follows.
  painter_->ApplyClip();
  return true;
}

// Closes the innermost group and makes the layer or canvas below it the target again, so groups
// must end in the reverse order of their start.
void FrontEnd::EndGroup(float alpha) {
  SDL_Texture* layer = groups_[--groupDepth_].get();
  SDL_Texture* under = groupDepth_ == 0 ? canvas_.get() : groups_[groupDepth_ - 1].get();
  SDL_SetRenderTarget(renderer_.get(), under);
  painter_->ApplyClip();
  SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(layer, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255)));
  // Where the group drew nothing, layer and background are equal and blending changes nothing.
  // Where it drew 100 over 200 at an opacity of one half, the result is about 150.
  SDL_RenderCopy(renderer_.get(), layer, nullptr, nullptr);
}

void FrontEnd::Render() {
  if (!ok_) return;
  const bool awake = engine_.screen().keepAwake;
  // Tells SDL only when the wish changes, not on every frame.
  if (keepAwake_ != static_cast<int>(awake)) {
    awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    keepAwake_ = awake;
  }
  DrawCanvas();
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
  // The smaller ratio lets the whole canvas fit. In a window wider than the canvas shape the
  // height decides, and the spare width becomes equal black bars left and right.
  const float s = std::min(ow / kCanvasWidth, oh / kCanvasHeight);
  const SDL_FRect dst{(ow - kCanvasWidth * s) / 2, (oh - kCanvasHeight * s) / 2, kCanvasWidth * s, kCanvasHeight * s};
  SDL_RenderCopyF(renderer_.get(), canvas_.get(), nullptr, &dst);
  SDL_RenderPresent(renderer_.get());
}

// Only addresses are compared, so a pressed button that no longer exists does no harm here. A drag
// or a pointer that has moved off the button ends the look.
bool FrontEnd::PressedLook(const GameObject& o) const {
  return o.button && &o == pressedButton_ && overPressed_ && !dragging_;
}

// Lit for the first 0.6 of every second. Signature works out the next change from the same two
// numbers, so they have to be changed together.
bool FrontEnd::CaretOn() const { return std::fmod(engine_.time().realTime, 1.0) < 0.6; }

namespace {

// A 64-bit running hash of what a frame would draw.
class Signer {
public:
  // Each value is mixed into the result so far, so the order counts: the same values added in
  // another order give another hash.
  void Add(std::uint64_t v) { h_ = (h_ ^ v) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull; }
  // Uses the exact bits, so the smallest change of a float counts as a change.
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
  // On a bar 200 pixels wide 0.5 and 0.501 both give 100, so no repaint is needed; 0.51 gives 102.
  return static_cast<std::uint64_t>(std::lround(amount * along));
}

}  // namespace

// Walks the tree as drawing does and hashes what it meets, and sets nextRedraw_ on the way. A
// value that drawing depends on has to be added here, or a change in it alone leaves the old frame
// on the screen.
std::uint64_t FrontEnd::Signature() {
  struct V {
    FrontEnd* self;
    Signer s;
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
        // The rounded pixel count stands in for the raw fill amount, so tiny steps do not count as
        // changes.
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
      // The small numbers mark clip and group borders, so that moving an object into or out of one
      // changes the hash. The explicit type is needed: a plain int would fit several Add overloads
      // equally well.
      s.Add(std::uint64_t{1});
      s.Add(r);
    }
    void PopClip() { s.Add(std::uint64_t{2}); }
    // A group that fades as one picture signs its opacity once, where it ends.
    bool BeginGroup() {
      s.Add(std::uint64_t{3});
      // Accepting the group keeps its opacity out of the nodes inside.
      return true;
    }
    void EndGroup(float alpha) {
      s.Add(std::uint64_t{4});
      s.Add(alpha);
    }
  } v{this, {}};
  v.s.Add(static_cast<const void*>(palette_));
  Walk(Node{kCanvas, {}, 1}, v);
  if (v.moving) {
    nextRedraw_ = 0;
  } else if (v.caret) {
    const double phase = std::fmod(engine_.time().realTime, 1.0);
    // Time until the caret flips: at phase 0.25 it goes out in 0.35 seconds, at 0.75 it comes back
    // in 0.25.
    nextRedraw_ = phase < 0.6 ? 0.6 - phase : 1.0 - phase;
  } else {
    nextRedraw_ = std::numeric_limits<double>::infinity();
  }
  return v.s.value();
}

// Returns whether a frame was shown. An equal hash is not enough to skip one when the window lost
// its contents or nothing has been drawn yet.
bool FrontEnd::RenderIfChanged() {
  if (!ok_) return false;
  const std::uint64_t signature = Signature();
  if (!windowStale_ && drawnOnce_ && signature == shownSignature_) return false;
  Render();
  shownSignature_ = signature;
  windowStale_ = false;
  ++framesDrawn_;
  return true;
}

void FrontEnd::WaitForEvents(double seconds) {
  // Written as a negation so that NaN returns at once, like zero and negative times.
  if (!ok_ || !(seconds > 0)) return;
  // The cap turns an infinite wait into an hour, which fits an int of milliseconds. Rounding up
  // keeps a wait of under a millisecond from becoming zero.
  const double ms = std::ceil(std::min(seconds, 3600.0) * 1000);
  // With a null pointer the event stays in the queue for PumpEvents.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
}

// Saves the canvas at its own size, whatever the window's size, without the bars. It shows the
// last frame drawn, not changes made since.
bool FrontEnd::Screenshot(const std::string& pngPath) {
  if (!ok_) return false;
  if (!drawnOnce_) DrawCanvas();
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), 32,
                                              SDL_PIXELFORMAT_ARGB8888));
  if (!s) return false;
  SDL_SetRenderTarget(renderer_.get(), canvas_.get());
  const bool read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  bool saved = false;
  if (read) {
    for (int y = 0; y < s->h; ++y) {
      // The pitch counts bytes and may include padding, so the row address is worked out in bytes
      // before the cast to pixels.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) row[x] |= 0xFF000000u;  // the canvas is opaque
    }
    saved = IMG_SavePNG(s.get(), pngPath.c_str()) == 0;
    if (!saved) platform::Log::Warn("cannot write the screenshot " + pngPath + ": " + IMG_GetError());
  }
  return saved;
}

// ---- Input -------------------------------------------------------------------------

void FrontEnd::WindowToCanvas(float wx, float wy, float& cx, float& cy) const {
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_.get(), &ww, &wh);
  // The inverse of the placement in Render, in window units because mouse events use those, not
  // the pixels of a high-density display. The lower bound avoids dividing by zero for a window
  // without size.
  const float s = std::max(1e-6f, std::min(ww / kCanvasWidth, wh / kCanvasHeight));
  cx = (wx - (ww - kCanvasWidth * s) / 2) / s;
  cy = (wy - (wh - kCanvasHeight * s) / 2) / s;
}

void FrontEnd::CanvasToWindow(float cx, float cy, int& wx, int& wy) const {
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_.get(), &ww, &wh);
  const float s = std::min(ww / kCanvasWidth, wh / kCanvasHeight);
  wx = static_cast<int>(std::lround((ww - kCanvasWidth * s) / 2 + cx * s));
  wy = static_cast<int>(std::lround((wh - kCanvasHeight * s) / 2 + cy * s));
}

// Moves the content by a distance in canvas pixels, positive to the right and down. The result
// says that an axis can scroll, and is true even when the position is already at its limit.
bool FrontEnd::ScrollBy(GameObject* scroll, float dx, float dy) {
  auto n = Locate(scroll);
  // Locate comes first: the pointer may be stale, and it is dereferenced only after it was found
  // in the tree.
  if (!n || !scroll->scroll || scroll->children().empty()) return false;
  auto& s = *scroll->scroll;
  const RectF content = ResolveRect(scroll->children()[0]->rect, n->layout);
  // Canvas pixels to layout units of this subtree.
  dx /= n->xf.scale;
  dy /= n->xf.scale;
  bool moved = false;
  if (s.vertical && content.h > n->layout.h) {
    // The position runs from 0 to 1 over the part that does not fit. Content 1000 high in a view
    // of 600 leaves 400, so a drag of 40 down adds 0.1. The horizontal axis below subtracts, as
    // its position grows the other way.
    s.normalizedPosition.y = std::clamp(s.normalizedPosition.y + dy / (content.h - n->layout.h), 0.f, 1.f);
    moved = true;
  }
  if (s.horizontal && content.w > n->layout.w) {
    s.normalizedPosition.x = std::clamp(s.normalizedPosition.x - dx / (content.w - n->layout.w), 0.f, 1.f);
    moved = true;
  }
  return moved;
}

// Moves the focus, or clears it when given null, and lets the text input state follow.
void FrontEnd::Focus(GameObject* input) {
  if (input == focused_) return;
  focused_ = input;
  if (input) {
    if (auto r = CanvasRectOf(*input)) {
      int x = 0, y = 0, x1 = 0, y1 = 0;
      CanvasToWindow(r->x, r->y, x, y);
      CanvasToWindow(r->right(), r->bottom(), x1, y1);
      SDL_Rect area{x, y, x1 - x, y1 - y};
      // SDL uses this area, given in window coordinates, to place the input method's windows or to
      // keep the field clear of an on-screen keyboard.
      SDL_SetTextInputRect(&area);
    }
  }
  UpdateTextInput();
}

void FrontEnd::UpdateTextInput() {
  // On while a text field has the focus or a screen takes typed letters (the board).
  const bool wanted = focused_ != nullptr || engine_.input().LettersWanted();
  // Start and stop are sent only on a change. Focus calls this, and so does each PumpEvents,
  // because the game's wish for letters can change without a change of focus.
  if (wanted == textInput_) return;
  textInput_ = wanted;
  wanted ? SDL_StartTextInput() : SDL_StopTextInput();
}

// Records both the button and the scroll area under the press; the later movement decides whether
// it was a click or a drag.
void FrontEnd::PointerDown(float x, float y) {
  pointerDown_ = true;
  pressX_ = lastX_ = x;
  pressY_ = lastY_ = y;
  dragging_ = false;
  const Hit hit = HitTest(x, y);
  // A disabled button is not remembered, so it neither looks pressed nor clicks on release.
  pressedButton_ = hit.button && hit.button->button->interactable ? hit.button : nullptr;
  overPressed_ = pressedButton_ != nullptr;
  dragScroll_ = hit.scroll;
  // A press away from any field passes null and so drops the focus.
  Focus(hit.input);
}

void FrontEnd::PointerMove(float x, float y) {
  // Kept even with no press, because wheel events are aimed at the last known position.
  mouseX_ = x;
  mouseY_ = y;
  if (!pointerDown_) return;
  // The distance must exceed 12: a move of 9 by 7 is about 11.4 and still a click, 9 by 8 is about
  // 12.04 and a drag.
  if (dragScroll_ && !dragging_ && std::hypot(x - pressX_, y - pressY_) > kDragThreshold) {
    dragging_ = true;
    // Going back to the press point makes the content catch up with the distance covered before
    // the drag was recognised.
    lastX_ = pressX_;
    lastY_ = pressY_;
  }
  if (dragging_) {
    // A false result can also mean that the content fits, so the area is dropped only when it has
    // left the tree. The drag itself stays on, and its release is no click.
    if (!ScrollBy(dragScroll_, x - lastX_, y - lastY_) && !Locate(dragScroll_)) dragScroll_ = nullptr;
  } else if (pressedButton_) {
    overPressed_ = HitTest(x, y).button == pressedButton_;
  }
  lastX_ = x;
  lastY_ = y;
}

// Completes a click when the button pressed is still the one under the pointer and no drag took
// place.
void FrontEnd::PointerUp(float x, float y) {
  if (!pointerDown_) return;
  pointerDown_ = false;
  input_.ReleasePointer();
  GameObject* pressed = pressedButton_;
  const bool wasDrag = dragging_;
  // Cleared before the callback runs, since a click may destroy objects or change the scene, and
  // no press state should survive that.
  pressedButton_ = nullptr;
  dragScroll_ = nullptr;
  dragging_ = false;
  overPressed_ = false;
  if (!pressed || wasDrag) return;
  // The object under the pointer now is alive; the one pressed only counts if it is it.
  GameObject* now = HitTest(x, y).button;
  if (now != pressed || !now->button->interactable) return;
  // Played before the callback, which may destroy the button and its sound name with it.
  if (!now->button->sound.empty()) engine_.audio().Play("Button", now->button->sound);
  // The callback is copied first, so it stays alive if it removes its own button.
  if (auto onClick = now->button->onClick) onClick();
}

// Typed and pasted text both arrive here. With no field focused it goes to the game's own input.
void FrontEnd::HandleText(const char* utf8) {
  GameObject* f = focusedInput();
  if (!f || !f->input) {
    input_.TypeText(utf8);
    return;
  }
  auto& in = *f->input;
  for (char32_t c : DecodeUtf8(utf8)) {
    // Drops control characters, so line breaks in pasted text vanish, and also the replacement
    // character.
    if (c < 0x20 || c == 0x7F || c == U'\uFFFD') continue;
    // The limit counts code points, not bytes, and is checked before each one, so a long paste is
    // cut at the limit. Zero or less means no limit.
    if (in.maxLength > 0 && CodePointCount(in.text) >= static_cast<std::size_t>(in.maxLength)) break;
    in.text += EncodeUtf8(std::u32string(1, c));
  }
}

void FrontEnd::HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode k = key.keysym.sym;
  GameObject* f = focusedInput();
  if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
    // Holding the key counts once; otherwise the repeats would close the keyboard and then also go
    // back.
    if (key.repeat) return;
    if (f)
      Focus(nullptr);  // the back key first closes the keyboard
    else
      input_.PressBack();
    return;
  }
  if (k == SDLK_F12 && !options_.screenshotKeyPath.empty() && !key.repeat) {
    Screenshot(options_.screenshotKeyPath);
    return;
  }
  if (!f || !f->input) {
    // Without a field the game receives the key's physical position, with shift kept apart from
    // the other modifiers.
    const Uint16 mod = key.keysym.mod;
    input_.PressKey(static_cast<int>(key.keysym.scancode),
                    {(mod & KMOD_SHIFT) != 0, (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0}, key.repeat != 0);
    return;
  }
  // From here on keys edit the field and do not reach the game; letters come separately as text
  // events.
  if (k == SDLK_BACKSPACE) PopLastCodePoint(f->input->text);
  if (k == SDLK_RETURN || k == SDLK_KP_ENTER) Focus(nullptr);
  if (k == SDLK_v && (key.keysym.mod & KMOD_CTRL)) {
    if (char* clip = SDL_GetClipboardText()) {
      // Goes through the same filter and length limit as typing.
      HandleText(clip);
      SDL_free(clip);
    }
  }
}

// Handles all waiting input and returns false once the window was closed. The queue is still
// emptied after a close event.
bool FrontEnd::PumpEvents() {
  UpdateTextInput();
  if (links_)
    for (auto& url : links_->Poll()) engine_.device().DeliverDeepLink(url);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The number is assigned at run time, so it cannot be a case label below.
    if (e.type == wakeEvent_) {
      // Cleared when the event is read, so work arriving from now on can push a new one.
      wakePending_->store(false);
      continue;
    }
    switch (e.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: windowStale_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
          windowStale_ = true;
        // A minimized window is an app sent to the background: the pause hooks run.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
          minimized_ = true;
          engine_.SetPaused(true);
        }
        // A minimized window can come back maximized, so both events end the pause. The flag pairs
        // each pause with one resume, however many events arrive.
        if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) && minimized_) {
          minimized_ = false;
          engine_.SetPaused(false);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL also reports touches as mouse events; without this test each tap would be handled
        // twice, here and as a finger.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        float x, y;
        WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
          PointerDown(x, y);
        else
          PointerUp(x, y);
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        float x, y;
        WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
        PointerMove(x, y);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        if (GameObject* s = HitTest(mouseX_, mouseY_).scroll)
          ScrollBy(s, static_cast<float>(-e.wheel.x) * kWheelStep, static_cast<float>(e.wheel.y) * kWheelStep);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The first finger down owns the pointer until it lifts. Others are ignored, so a second
        // touch cannot move or end the press.
        if (e.type == SDL_FINGERDOWN && !fingerDown_) {
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
        } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
          break;  // only the primary finger points
        }
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_.get(), &ww, &wh);
        float x, y;
        // Finger positions are fractions of the window, so 0.5 in a window 400 wide is 200.
        WindowToCanvas(e.tfinger.x * ww, e.tfinger.y * wh, x, y);
        if (e.type == SDL_FINGERDOWN)
          PointerDown(x, y);
        else if (e.type == SDL_FINGERMOTION)
          PointerMove(x, y);
        else {
          PointerUp(x, y);
          fingerDown_ = false;
        }
        break;
      }
      case SDL_KEYDOWN: HandleKey(e.key); break;
      case SDL_TEXTINPUT: HandleText(e.text.text); break;
      default: break;
    }
  }
  return !closed_;
}

}  // namespace wr::render
