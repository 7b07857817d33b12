#include "render/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Log.h"
#include "render/AvatarArt.h"

namespace wr::render {

using platform::Rgba;

namespace {

int Round(float v) { return static_cast<int>(std::lround(v)); }

// Rounds the edges, not the width, so boxes that share an edge neither overlap nor leave a gap.
// With x 10.4 and width 5.2 the box covers 10 to 16, and a neighbour starting at 15.6 also starts
// at 16.
SDL_Rect ToSdl(const RectF& r) {
  const int x0 = Round(r.x), y0 = Round(r.y), x1 = Round(r.right()), y1 = Round(r.bottom());
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Turns a distance in pixels, positive inside the shape, into an edge one pixel wide: 0.5 outside
// gives 0, on the edge 0.5, and 0.5 inside gives 1.
float Coverage(float distanceInside) { return std::clamp(distanceInside + 0.5f, 0.f, 1.f); }


struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

}  // namespace

// PictureFor joins the id to a folder path. Without slashes, a leading dot or "..", the id can
// only name a file directly in that folder. The ranges are spelled out so that the locale has no
// say.
bool IsSafePictureId(const std::string& id) {
  if (id.empty() || id.size() > 128 || id.find("..") != std::string::npos || id[0] == '.') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

namespace {

// Signed distance (negative inside) to a segment of half-thickness t.
float Capsule(float px, float py, float ax, float ay, float bx, float by, float t) {
  const float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  // k is how far along the segment the nearest point lies; clamping it gives the round ends. The
  // two ends must differ, or this divides zero by zero.
  const float k = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.f, 1.f);
  return std::hypot(wx - k * vx, wy - k * vy) - t;
}

// Signed distance to a five-pointed star about (cx, cy), point up: outer radius r, the
// inner corners at rf of the way from the tips' chord to the middle.
float Star(float px, float py, float cx, float cy, float r, float rf) {
  const float k1x = 0.809016994f, k1y = -0.587785252f, k2x = -k1x, k2y = k1y;
  float x = std::fabs(px - cx), y = cy - py;  // y up
  float d = std::max(k1x * x + k1y * y, 0.f) * 2;
  x -= d * k1x, y -= d * k1y;
  d = std::max(k2x * x + k2y * y, 0.f) * 2;
  x -= d * k2x, y -= d * k2y;
  x = std::fabs(x);
  y -= r;
  const float bax = -rf * k1y, bay = rf * k1x - 1;
  const float h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.f, r);
  const float dx = x - bax * h, dy = y - bay * h;
  return std::hypot(dx, dy) * (y * bax - x * bay > 0 ? 1.f : -1.f);
}

// Signed distance, negative inside, to a box with half sizes hw and hh, corners included. For a 21
// x 21 x 7 tile the centre gives -21, while the square corner gives 9.9 - 7 = 2.9 and so falls
// outside.
float RoundBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::fabs(px - cx) - hw + r, qy = std::fabs(py - cy) - hh + r;
  return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}

}  // namespace

SurfacePtr MakeBuiltinArt(const std::string& id, int size, const platform::Palette& palette) {
  static const char* kKnown[] = {"logo",     "spinner",   "coin", "badge",       "back",
                                 "sound_on", "sound_off", "star", "mark_corner", "settings"};
  if (std::none_of(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return id == k; })) return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) return nullptr;
  const float u = size / 256.f;  // drawn on a 256 grid
  // The logo's rows of scored tiles, in the palette's score colours.
  auto rgb = [&](platform::Color role) {
    const Rgba c = palette[role];
    return Rgb{c.r / 255.f, c.g / 255.f, c.b / 255.f};
  };
  const Rgb wrong = rgb(platform::Color::Wrong), included = rgb(platform::Color::Included),
            correct = rgb(platform::Color::Correct);
  const Rgb tileColors[3][5] = {{wrong, included, wrong, wrong, correct},
                                {included, wrong, correct, wrong, correct},
                                {correct, correct, correct, correct, correct}};
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  const int stride = s->pitch / 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float fx = (x + 0.5f) / u, fy = (y + 0.5f) / u;  // grid coordinates
      auto cov = [u](float d) { return Coverage(-d * u); };  // signed distance in grid units
      float a = 0;
      Rgb c{1, 1, 1};
      if (id == "logo") {
        for (int row = 0; row < 3; ++row)
          for (int col = 0; col < 5; ++col) {
            const float cx = 30 + col * 49.f, cy = 80 + row * 49.f;
            const float k = cov(RoundBox(fx, fy, cx, cy, 21, 21, 7));
            if (k > 0) {
              c = Mix(c, tileColors[row][col], a > 0 ? k : 1);
              a = std::max(a, k);
            }
          }
      } else if (id == "spinner") {
        const float d = std::fabs(std::hypot(fx - 128, fy - 128) - 96) - 18;
        const float angle = std::atan2(fx - 128, -(fy - 128));  // 0 at the top, clockwise
        a = cov(d) * (angle > -0.9f && angle < 0.0f ? 0.f : 1.f) * (0.35f + 0.65f * (angle + 3.1416f) / 6.2832f);
      } else if (id == "coin") {
        a = cov(std::hypot(fx - 128, fy - 128) - 120);
        const float ring = cov(std::fabs(std::hypot(fx - 128, fy - 128) - 86) - 8);
        c = Mix(c, Rgb{0.72f, 0.72f, 0.72f}, ring);
        const float shine = cov(Capsule(fx, fy, 92, 110, 112, 84, 9));
        c = Mix(c, Rgb{1, 1, 1}, shine);
      } else if (id == "star") {
        a = cov(Star(fx, fy, 128, 140, 122, 0.42f));
      } else if (id == "badge") {
        a = cov(std::hypot(fx - 128, fy - 128) - 120);
      } else if (id == "mark_corner") {  // a right triangle in the top-left corner
        a = cov(std::max({8 - fx, 8 - fy, (fx + fy - 248) / 1.41421f}));
      } else if (id == "settings") {  // a gear of eight teeth
        const float r = std::hypot(fx - 128, fy - 128), angle = std::atan2(fy - 128, fx - 128);
        const float tooth = std::clamp((std::cos(8 * angle) - 0.1f) * 2.5f, 0.f, 1.f);
        a = std::min(cov(r - (84 + 30 * tooth)), cov(40 - r));
      } else if (id == "back") {
        a = std::max({cov(Capsule(fx, fy, 56, 128, 196, 128, 16)), cov(Capsule(fx, fy, 196, 128, 136, 68, 16)),
                      cov(Capsule(fx, fy, 196, 128, 136, 188, 16))});
      } else {  // sound_on / sound_off: a speaker, then waves or a cross
        const float body = RoundBox(fx, fy, 70, 128, 26, 34, 6);
        // The cone: between the lines from (90, 100)-(150, 50) and (90, 156)-(150, 206).
        const float t = std::clamp((fx - 90) / 60.f, 0.f, 1.f);
        const float half = 28 + t * 50;
        const float cone = std::max(std::fabs(fy - 128) - half, std::max(90 - fx, fx - 150));
        a = std::max(cov(body), cov(cone));
        if (id == "sound_on") {
          for (float r : {42.f, 78.f}) {
            const float d = std::fabs(std::hypot(fx - 150, fy - 128) - r) - 9;
            const float ang = std::fabs(std::atan2(fy - 128, fx - 150));
            a = std::max(a, cov(d) * (ang < 0.85f ? 1.f : 0.f));
          }
        } else {
          a = std::max({a, cov(Capsule(fx, fy, 172, 96, 232, 160, 11)), cov(Capsule(fx, fy, 232, 96, 172, 160, 11))});
        }
      }
      const auto to8 = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
      px[y * stride + x] = (to8(a) << 24) | (to8(c.r) << 16) | (to8(c.g) << 8) | to8(c.b);
    }
  }
  return s;
}

// Keeps the addresses of the renderer and the palette, so both must outlive the painter. The first
// clip is the whole canvas and stays at the bottom of the stack.
Painter::Painter(SDL_Renderer* renderer, std::string assetsDir, const platform::Palette& palette)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)), palette_(&palette) {
  clips_.push_back({0, 0, kCanvasWidth, kCanvasHeight});
}

void Painter::SetPalette(const platform::Palette& palette) {
  // Palettes are compared by address, so a change made inside the same object is not noticed here.
  if (&palette == palette_) return;
  palette_ = &palette;
  // The logo is drawn in the palette's score colours: it is made again when next drawn.
  pictures_.erase("logo");
}

Rgba Painter::Fade(Rgba c, float alpha) {
  c.a = static_cast<std::uint8_t>(std::clamp(c.a * alpha + 0.5f, 0.f, 255.f));
  return c;
}

void Painter::FillRect(const RectF& r, Rgba c) {
  if (c.a == 0) return;
  const SDL_Rect rect = ToSdl(r);
  if (rect.w <= 0 || rect.h <= 0) return;
  // An opaque fill needs no blending with what is below it.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &rect);
}

// The cache owns the texture. The flag says whether the colour is already in it; if not, the
// caller must tint it. The texture is null when it could not be made.
Painter::DiscTexture Painter::Disc(int radius, Rgba c) {
  // In its colour: copying it then needs no colour modulation, which the software
  // renderer blends on a much slower path. Once the cache is full, a white disc is tinted.
  const std::uint32_t argb = (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  auto it = discs_.find({radius, argb});
  if (it == discs_.end() && discs_.size() >= kMaxDiscs) it = discs_.find({radius, kWhite});
  if (it != discs_.end()) return {it->second.get(), it->first.second == argb};
  // Once the cache is full, a radius with no white disc still adds one, so the count can pass the
  // limit by one per radius.
  const bool inColour = discs_.size() < kMaxDiscs;
  const Rgba ink = inColour ? c : Rgba{255, 255, 255, 255};
  const int size = radius * 2;
  TexturePtr t;
  if (SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888)}) {
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    const std::uint32_t rgb = (std::uint32_t{ink.r} << 16) | (std::uint32_t{ink.g} << 8) | ink.b;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float a = wr::render::Coverage(radius - std::hypot(x + 0.5f - radius, y + 0.5f - radius));
        px[y * (s->pitch / 4) + x] = (static_cast<std::uint32_t>(a * ink.a + 0.5f) << 24) | rgb;
      }
    t.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  }
  SDL_Texture* made = t.get();
  // A failed texture is stored as well, so it is not tried again for that key.
  discs_[{radius, inColour ? argb : kWhite}] = std::move(t);
  return {made, inColour};
}

// Four quarter discs and three bands cover the box without overlapping, since a translucent colour
// would show darker where it was blended twice. A 100 x 40 box with radius 10 gets bands of 80 x
// 10, 100 x 20 and 80 x 10.
void Painter::FillRounded(const RectF& r, float radius, Rgba c) {
  if (c.a == 0) return;
  const SDL_Rect box = ToSdl(r);
  // Limits the radius to half the shorter side: a 100 x 30 box asked for 40 gets 15 and has fully
  // round ends.
  const int rad = std::min({Round(radius), box.w / 2, box.h / 2});
  if (rad < 1) return FillRect(r, c);
  const auto [disc, inColour] = Disc(rad, c);
  if (!disc) return FillRect(r, c);
  const Rgba mod = inColour ? Rgba{255, 255, 255, 255} : c;
  // SDL keeps the modulation on the texture, so it is set even when neutral; the same white disc
  // may last have been tinted.
  SDL_SetTextureColorMod(disc, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(disc, mod.a);
  const int x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
  const SDL_Rect src[4] = {{0, 0, rad, rad}, {rad, 0, rad, rad}, {0, rad, rad, rad}, {rad, rad, rad, rad}};
  const SDL_Rect dst[4] = {
      {x0, y0, rad, rad}, {x1 - rad, y0, rad, rad}, {x0, y1 - rad, rad, rad}, {x1 - rad, y1 - rad, rad, rad}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer_, disc, &src[i], &dst[i]);
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_Rect bands[3] = {{x0 + rad, y0, box.w - 2 * rad, rad},
                             {x0, y0 + rad, box.w, box.h - 2 * rad},
                             {x0 + rad, y1 - rad, box.w - 2 * rad, rad}};
  for (auto& b : bands)
    if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
}

void Painter::FillRadial(const RectF& r, float amount, bool ellipse, Rgba c, const Picture* picture) {
  amount = std::clamp(amount, 0.f, 1.f);
  if (amount <= 0 || c.a == 0 || r.w <= 0 || r.h <= 0) return;
  constexpr float kTurn = 6.2831853f;
  const float total = amount * kTurn;
  const float hw = r.w / 2, hh = r.h / 2, cx = r.x + hw, cy = r.y + hh;
  std::vector<float> angles;
  // A full turn has 96 steps of 3.75 degrees, and a small sector still gets at least 6.
  const int steps = std::max(6, static_cast<int>(96 * amount));
  for (int i = 0; i <= steps; ++i) angles.push_back(total * static_cast<float>(i) / static_cast<float>(steps));
  if (!ellipse) {
    // The rectangle's corners, so that its edges stay straight.
    const float a = std::atan2(hw, hh);
    // For 200 x 100 the corners lie at about 63, 117, 243 and 297 degrees. Those past the sweep
    // are left out, and the sort matters because the fan joins neighbouring angles.
    for (float corner : {a, kTurn / 2 - a, kTurn / 2 + a, kTurn - a})
      if (corner < total) angles.push_back(corner);
    std::sort(angles.begin(), angles.end());
  }
  auto point = [&](float t) {
    const float dx = std::sin(t), dy = -std::cos(t);
    if (ellipse) return SDL_FPoint{cx + hw * dx, cy + hh * dy};
    // Stretches the direction until it meets the nearer side. The huge value stands for a side the
    // direction runs parallel to: straight up, only the top counts.
    const float sx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f;
    const float sy = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f;
    const float k = std::min(sx, sy);
    return SDL_FPoint{cx + k * dx, cy + k * dy};
  };
  const SDL_Color col{c.r, c.g, c.b, c.a};
  auto vertex = [&](SDL_FPoint p) { return SDL_Vertex{p, col, SDL_FPoint{(p.x - r.x) / r.w, (p.y - r.y) / r.h}}; };
  std::vector<SDL_Vertex> verts{vertex({cx, cy})};
  std::vector<int> indices;
  for (float t : angles) verts.push_back(vertex(point(t)));
  for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  SDL_Texture* tex = picture ? picture->texture.get() : nullptr;
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// Drawing nothing for a null texture lets callers pass a picture that failed to load. The target
// stays in fractions of a pixel, unlike the filled shapes, which are rounded.
void Painter::DrawTexture(SDL_Texture* t, const RectF& r, Rgba tint, double angleDegrees) {
  if (!t || tint.a == 0) return;
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  const SDL_FRect dst{r.x, r.y, r.w, r.h};
  if (angleDegrees != 0)
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angleDegrees, nullptr, SDL_FLIP_NONE);
  else
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

void Painter::DrawPicture(const Picture& p, const RectF& r, Rgba tint) { DrawTexture(p.texture.get(), r, tint); }

Picture Painter::FromSurface(SDL_Surface& s) const {
  return {TexturePtr(SDL_CreateTextureFromSurface(renderer_, &s)), s.w, s.h};
}

// Tries the two folders, then the built-in art, then the generated avatars, so a PNG takes the
// place of a drawn picture with the same id. The reference points into the cache; do not hold the
// logo's across SetPalette, which erases it.
const Picture& Painter::PictureFor(const std::string& id) {
  auto it = pictures_.find(id);
  if (it != pictures_.end()) return it->second;
  Picture pic;
  if (IsSafePictureId(id)) {
    for (const char* folder : {"/avatars/", "/art/"}) {
      const std::string path = assetsDir_ + folder + id + ".png";
      // Opening the file first tells a missing one, passed over silently, from one that exists but
      // cannot be decoded, which is logged before the next folder is tried.
      SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb");
      if (!probe) continue;
      SDL_RWclose(probe);
      if (SurfacePtr s{IMG_Load(path.c_str())}) {
        pic = FromSurface(*s);
        break;
      }
      platform::Log::Warn("cannot read the picture " + path + ": " + IMG_GetError());
    }
    if (!pic.texture)
      if (SurfacePtr s = MakeBuiltinArt(id, 256, *palette_)) pic = FromSurface(*s);
    // At most 16 characters leaves nine digits after the prefix, so std::stoi cannot overflow an
    // int. "avatar_12" gives seed 12, which has the same hue as seed 0.
    if (!pic.texture && id.rfind("avatar_", 0) == 0 && id.size() > 7 && id.size() <= 16 &&
        std::all_of(id.begin() + 7, id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      if (SurfacePtr s = MakeAvatarSurface(std::stoi(id.substr(7)), 256)) pic = FromSurface(*s);
    }
  }
  if (pic.texture) {
    SDL_SetTextureBlendMode(pic.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(pic.texture.get(), SDL_ScaleModeLinear);
  }
  // An empty picture is cached too, so an id that was not found costs no file access on later
  // frames.
  return pictures_.emplace(id, std::move(pic)).first->second;
}

void Painter::PushClip(const RectF& r) {
  // Intersecting with the current clip means a nested clip can only shrink the area. Each push
  // needs its own PopClip to bring the outer one back.
  clips_.push_back(Intersect(clips_.back(), r));
  ApplyClip();
}

void Painter::PopClip() {
  // The canvas clip is never removed, so back() in ApplyClip has an entry even after one pop too
  // many.
  if (clips_.size() > 1) clips_.pop_back();
  ApplyClip();
}

void Painter::ApplyClip() {
  // Uses the same rounding as FillRect, so a clip and a fill of the same rectangle end on the same
  // pixel.
  const SDL_Rect r = ToSdl(clips_.back());
  SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace wr::render
