#include "render/AvatarArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wr::render {

namespace {

// Shapes are signed distances in units of the disc's radius (negative inside), about the
// disc's centre, y down.
struct Point {
  float x, y;
};

float Circle(Point p, float cx, float cy, float r) { return std::hypot(p.x - cx, p.y - cy) - r; }

// Close enough to a distance for edges one pixel wide.
float Ellipse(Point p, float cx, float cy, float a, float b) {
  return (std::hypot((p.x - cx) / a, (p.y - cy) / b) - 1) * std::min(a, b);
}

float Box(Point p, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::fabs(p.x - cx) - hw + r, qy = std::fabs(p.y - cy) - hh + r;
  return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}

float Segment(Point p, float ax, float ay, float bx, float by, float t) {
  const float vx = bx - ax, vy = by - ay, wx = p.x - ax, wy = p.y - ay;
  const float k = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.f, 1.f);
  return std::hypot(wx - k * vx, wy - k * vy) - t;
}

float Ring(float d, float halfWidth) { return std::fabs(d) - halfWidth; }
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }
float Both(float a, float b) { return std::max(a, b); }
// A shape and its mirror image across the vertical middle.
Point Mirrored(Point p) { return {std::fabs(p.x), p.y}; }

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Darker(Rgb c, float t) { return Mix(c, Rgb{0, 0, 0}, t); }
Rgb Lighter(Rgb c, float t) { return Mix(c, Rgb{1, 1, 1}, t); }

Rgb Hsv(float h, float s, float v) {
  h = std::fmod(std::fmod(h, 360.f) + 360.f, 360.f) / 60.f;
  const float c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.f) - 1)), m = v - c;
  Rgb o{0, 0, 0};
  switch (static_cast<int>(h)) {
    case 0: o = {c, x, 0}; break;
    case 1: o = {x, c, 0}; break;
    case 2: o = {0, c, x}; break;
    case 3: o = {0, x, c}; break;
    case 4: o = {x, 0, c}; break;
    default: o = {c, 0, x}; break;
  }
  return {o.r + m, o.g + m, o.b + m};
}

constexpr Rgb kSkins[] = {{0.99f, 0.87f, 0.76f}, {0.95f, 0.78f, 0.64f}, {0.87f, 0.67f, 0.50f},
                          {0.75f, 0.54f, 0.38f}, {0.58f, 0.39f, 0.26f}, {0.42f, 0.28f, 0.19f}};
constexpr Rgb kHair[] = {{0.10f, 0.08f, 0.07f}, {0.28f, 0.17f, 0.10f}, {0.50f, 0.32f, 0.16f}, {0.62f, 0.25f, 0.12f},
                         {0.90f, 0.74f, 0.42f}, {0.55f, 0.55f, 0.57f}, {0.92f, 0.92f, 0.90f}};
constexpr Rgb kInk{0.13f, 0.10f, 0.10f};
constexpr Rgb kLips{0.62f, 0.22f, 0.24f};
constexpr Rgb kWhite{0.97f, 0.97f, 0.95f};
constexpr Rgb kGold{0.96f, 0.78f, 0.25f};

// The head: centre, half width and the heights above and below the centre.
struct Head {
  float x = 0, y = -0.10f, halfWidth, top, bottom;
  FaceShape shape;
  float Distance(Point p) const {
    switch (shape) {
      case FaceShape::Oval: return Ellipse(p, x, y, halfWidth, top);
      case FaceShape::Square: return Box(p, x, y, halfWidth, top, 0.15f);
      case FaceShape::Wide: return Ellipse(p, x, y + 0.01f, halfWidth, top);
      case FaceShape::Round: break;
    }
    return Circle(p, x, y, halfWidth);
  }
  float Top() const { return y - top; }
};

Head HeadFor(FaceShape shape) {
  switch (shape) {
    case FaceShape::Oval: return {0, -0.10f, 0.31f, 0.39f, 0.39f, shape};
    case FaceShape::Square: return {0, -0.10f, 0.33f, 0.36f, 0.36f, shape};
    case FaceShape::Wide: return {0, -0.10f, 0.38f, 0.34f, 0.34f, shape};
    case FaceShape::Round: break;
  }
  return {0, -0.10f, 0.35f, 0.35f, 0.35f, shape};
}

// One pixel's colour, layer over layer: every shape is blended in by its coverage.
class Shader {
public:
  Shader(const Portrait& p, float pixel) : p_(p), pixel_(pixel), head_(HeadFor(p.face)) {
    skin_ = kSkins[std::clamp(p.skin, 0, 5)];
    hair_ = kHair[std::clamp(p.hairColour, 0, 6)];
    cloth_ = Hsv(p.outfitHue, 0.60f, 0.78f);
    accent_ = Hsv(p.outfitHue + 160, 0.70f, 0.85f);
    hat_ = Hsv(p.headwearHue, 0.62f, 0.80f);
  }

  Rgb At(Point q) {
    q_ = q;
    Background();
    BackHair();
    Neck();
    Body();
    if (p_.headwear != Headwear::Headscarf) Ears();
    Paint(skin_, head_.Distance(q_));
    Beard();
    if (p_.headwear != Headwear::Headscarf) FrontHair();
    HeadwearLayer();
    Face();
    EyewearLayer();
    ExtraLayer();
    Paint(Darker(back_, 0.25f), Ring(Circle(q_, 0, 0, 0.985f), 0.02f));  // a thin darker rim
    return c_;
  }

private:
  float Cover(float d) const { return std::clamp(0.5f - d / pixel_, 0.f, 1.f); }
  void Paint(Rgb colour, float d, float amount = 1) { c_ = Mix(c_, colour, amount * Cover(d)); }

  void Background() {
    back_ = Hsv(p_.backgroundHue, 0.42f, 0.93f);
    c_ = back_;
    const Rgb light = Hsv(p_.backgroundHue, 0.25f, 1.0f);
    switch (p_.pattern) {
      case 1: Paint(light, Ring(Circle(q_, 0, 0, 0.84f), 0.05f), 0.7f); break;
      case 2: c_ = Mix(c_, light, std::fmod(q_.x + q_.y + 4, 0.25f) < 0.11f ? 0.6f : 0.f); break;
      case 3: {
        const float cell = 0.22f;
        const float dx = std::fmod(q_.x + 4, cell) - cell / 2, dy = std::fmod(q_.y + 4, cell) - cell / 2;
        Paint(light, std::hypot(dx, dy) - 0.045f, 0.6f);
        break;
      }
      default: break;
    }
  }

  // Hair that lies behind the head and the shoulders.
  void BackHair() {
    const Head& h = head_;
    if (p_.headwear == Headwear::Headscarf) return;
    switch (p_.hair) {
      case HairStyle::Long:
        Paint(hair_, Union(Box(q_, h.x, h.y + 0.17f, h.halfWidth + 0.08f, 0.43f, 0.22f),
                           Circle(q_, h.x, h.y - 0.02f, h.halfWidth + 0.07f)));
        break;
      case HairStyle::Afro: {
        const float angle = std::atan2(q_.y - h.y, q_.x - h.x);
        Paint(hair_, Circle(q_, h.x, h.y - 0.10f, h.halfWidth + 0.19f) + 0.015f * std::sin(angle * 16));
        break;
      }
      case HairStyle::Ponytail:
        Paint(hair_, Ellipse(q_, h.halfWidth + 0.10f, h.y + 0.12f, 0.09f, 0.24f));
        Paint(accent_, Circle(q_, h.halfWidth + 0.05f, h.y - 0.06f, 0.04f));
        break;
      default: break;
    }
  }

  // Where the neck shows through the clothes: a round neckline, a V, or none (a suit's
  // shirt is drawn instead).
  float NeckOpening() const {
    switch (p_.outfit) {
      case Outfit::VNeck: return (q_.y - (0.74f - 1.5f * std::fabs(q_.x))) / 1.8f;
      case Outfit::Suit: return 1;
      default: return Ellipse(q_, 0, 0.52f, 0.13f, 0.07f);
    }
  }

  void Neck() { Paint(Darker(skin_, 0.12f), Box(q_, 0, 0.33f, 0.10f, 0.22f, 0.04f)); }

  void Body() {
    const float body = Ellipse(q_, 0, 1.0f, 0.80f, 0.50f);
    const float clothes = Cut(body, NeckOpening());
    switch (p_.outfit) {
      case Outfit::Suit:
        Paint(Darker(cloth_, 0.45f), clothes);
        Paint(kWhite, Both((q_.y - (0.84f - 1.6f * std::fabs(q_.x))) / 1.9f, body));
        Paint(accent_, Union(Circle(q_, 0, 0.56f, 0.035f), Segment(q_, 0, 0.58f, 0, 0.80f, 0.032f)));
        break;
      case Outfit::Stripes:
        Paint(cloth_, clothes);
        Paint(kWhite, Both(clothes, std::fabs(std::fmod(q_.y + 4, 0.12f) - 0.06f) - 0.025f), 0.85f);
        break;
      default: Paint(cloth_, clothes); break;
    }
    const float neckline = Both(Ring(NeckOpening(), 0.02f), body);
    switch (p_.outfit) {
      case Outfit::Tee:
      case Outfit::Stripes:
      case Outfit::VNeck: Paint(Darker(cloth_, 0.2f), neckline); break;
      case Outfit::Hoodie:
        Paint(Darker(cloth_, 0.25f), Both(Ring(Ellipse(q_, 0, 0.53f, 0.22f, 0.10f), 0.045f), body));
        Paint(kWhite, Segment(Mirrored(q_), 0.07f, 0.58f, 0.08f, 0.78f, 0.013f));
        break;
      case Outfit::Collar:
        Paint(kWhite, Segment(Mirrored(q_), 0.03f, 0.63f, 0.15f, 0.51f, 0.04f));
        Paint(Darker(cloth_, 0.3f), Union(Circle(q_, 0, 0.74f, 0.018f), Circle(q_, 0, 0.86f, 0.018f)));
        break;
      case Outfit::Scarf: {
        const float tail = Box(q_, 0.10f, 0.68f, 0.05f, 0.15f, 0.02f);
        Paint(accent_, Union(Box(q_, 0, 0.52f, 0.21f, 0.055f, 0.045f), tail));
        Paint(Lighter(accent_, 0.5f), Both(tail, std::fabs(std::fmod(q_.y + 4, 0.08f) - 0.04f) - 0.012f));
        break;
      }
      case Outfit::Suit: break;
    }
    if (p_.headwear == Headwear::Headscarf)  // the scarf falls over the neck and shoulders
      Paint(hat_, Both(Box(q_, 0, 0.42f, head_.halfWidth + 0.14f, 0.16f, 0.16f), Ellipse(q_, 0, 1.0f, 0.78f, 0.62f)));
  }

  void Ears() {
    const Point m = Mirrored(q_);
    Paint(Darker(skin_, 0.06f), Circle(m, head_.halfWidth - 0.01f, head_.y + 0.03f, 0.065f));
    if (p_.extra == Extra::Earrings) Paint(kGold, Circle(m, head_.halfWidth - 0.005f, head_.y + 0.115f, 0.025f));
  }

  // Hair drawn over the head: the part that covers the top of the head and what stands on it.
  void FrontHair() {
    const Head& h = head_;
    const float head = h.Distance(q_);
    auto cap = [&](float hairline) { return Both(head - 0.035f, q_.y - (h.y - hairline)); };
    switch (p_.hair) {
      case HairStyle::Bald: {
        const Point m = Mirrored(q_);
        Paint(hair_, Both(Ellipse(m, h.halfWidth - 0.02f, h.y - 0.03f, 0.05f, 0.10f), head - 0.03f));
        break;
      }
      case HairStyle::Crop: Paint(hair_, cap(0.17f)); break;
      case HairStyle::SidePart:
        Paint(hair_, Union(cap(0.15f), Both(Ellipse(q_, h.x - 0.10f, h.y - 0.20f, 0.27f, 0.10f), head - 0.035f)));
        Paint(Lighter(hair_, 0.25f), Both(Segment(q_, h.x + 0.12f, h.Top() + 0.02f, h.x + 0.16f, h.y - 0.18f, 0.008f), head));
        break;
      case HairStyle::Spiky: {
        const float tooth = std::fabs(std::fmod(q_.x * 7 + 40.5f, 1.f) - 0.5f) * 2;  // 0 at a tip
        const float top = h.Top() - 0.13f + 0.13f * tooth;
        Paint(hair_, Union(cap(0.16f), Both(Both(top - q_.y, q_.y - (h.y - 0.15f)), std::fabs(q_.x) - h.halfWidth + 0.02f)));
        break;
      }
      case HairStyle::Curly: {
        float curls = cap(0.12f);
        for (int i = 0; i <= 10; ++i) {
          const float a = 3.1416f * (1.08f + 0.084f * static_cast<float>(i));
          curls = Union(curls, Circle(q_, h.x + (h.halfWidth + 0.01f) * std::cos(a), h.y + (h.top + 0.01f) * std::sin(a), 0.085f));
        }
        Paint(hair_, curls);
        break;
      }
      case HairStyle::Long: {
        const Point m = Mirrored(q_);
        Paint(hair_, Union(cap(0.22f), Both(Ellipse(m, 0.15f, h.y - 0.20f, 0.19f, 0.09f), head - 0.035f)));
        break;
      }
      case HairStyle::Bun:
        Paint(hair_, Union(cap(0.15f), Circle(q_, h.x, h.Top() - 0.05f, 0.12f)));
        Paint(Darker(hair_, 0.3f), Ring(Circle(q_, h.x, h.Top() - 0.05f, 0.12f), 0.008f));
        break;
      case HairStyle::Ponytail: Paint(hair_, cap(0.16f)); break;
      case HairStyle::Afro: Paint(hair_, cap(0.13f)); break;
      case HairStyle::Mohawk:
        Paint(hair_, Both(Box(q_, h.x, h.Top() + 0.02f, 0.07f, 0.16f, 0.06f), q_.y - (h.y - 0.12f)));
        Paint(hair_, Both(head - 0.01f, q_.y - (h.y - 0.10f)), 0.25f);
        break;
    }
  }

  void HeadwearLayer() {
    const Head& h = head_;
    const float head = h.Distance(q_);
    switch (p_.headwear) {
      case Headwear::Cap:
        Paint(hat_, Both(head - 0.045f, q_.y - (h.y - 0.14f)));
        Paint(Darker(hat_, 0.2f), Ellipse(q_, h.x + 0.14f, h.y - 0.145f, h.halfWidth + 0.02f, 0.055f));
        Paint(Darker(hat_, 0.25f), Circle(q_, h.x, h.Top() - 0.035f, 0.03f));
        break;
      case Headwear::Beanie:
        Paint(hat_, Both(head - 0.05f, q_.y - (h.y - 0.13f)));
        Paint(Lighter(hat_, 0.2f), Box(q_, h.x, h.y - 0.15f, h.halfWidth + 0.06f, 0.06f, 0.03f));
        Paint(Darker(hat_, 0.15f), Both(Box(q_, h.x, h.y - 0.15f, h.halfWidth + 0.06f, 0.06f, 0.03f),
                                        std::fabs(std::fmod(q_.x + 4, 0.07f) - 0.035f) - 0.01f));
        Paint(kWhite, Circle(q_, h.x, h.Top() - 0.07f, 0.085f));
        break;
      case Headwear::Headscarf: {
        const float outer = Ellipse(q_, h.x, h.y + 0.01f, h.halfWidth + 0.12f, h.top + 0.13f);
        const float opening = Ellipse(q_, h.x, h.y + 0.06f, h.halfWidth - 0.03f, h.top - 0.03f);
        Paint(hat_, Cut(outer, opening));
        Paint(Darker(hat_, 0.22f), Both(Ring(opening - 0.025f, 0.012f), outer));
        break;
      }
      case Headwear::None: break;
    }
  }

  void Beard() {
    const Head& h = head_;
    const float head = h.Distance(q_);
    switch (p_.facialHair) {
      case FacialHair::Beard: {  // from the sideburns down, lowest around the mouth
        const float edge = std::fabs(q_.x) / h.halfWidth;
        Paint(hair_, Both(head - 0.03f, (h.y + 0.12f - 0.10f * edge * edge) - q_.y));
        break;
      }
      case FacialHair::Goatee: Paint(hair_, Both(Ellipse(q_, h.x, h.y + h.bottom - 0.06f, 0.07f, 0.07f), head)); break;
      case FacialHair::Stubble: Paint(Darker(hair_, 0.3f), Both(head, (h.y + 0.08f) - q_.y), 0.35f); break;
      default: break;
    }
  }

  void Face() {
    const Head& h = head_;
    const float ey = h.y + 0.02f, ex = 0.13f;
    const Point m = Mirrored(q_);
    // Brows, then the eyes.
    Paint(Darker(hair_, 0.2f), Segment(m, ex - 0.05f, ey - 0.085f, ex + 0.05f, ey - 0.095f, 0.015f));
    auto happy = [&](Point at) { return Both(Ring(Circle(at, ex, ey + 0.02f, 0.045f), 0.014f), at.y - (ey + 0.01f)); };
    auto dot = [&](Point at) { return Circle(at, ex, ey, 0.043f); };
    switch (p_.eyes) {
      case EyeStyle::Dots: Paint(kInk, dot(m)); break;
      case EyeStyle::Happy: Paint(kInk, happy(m)); break;
      case EyeStyle::Wide:
        Paint(kWhite, Ellipse(m, ex, ey, 0.065f, 0.055f));
        Paint(kInk, Circle(m, ex, ey + 0.005f, 0.032f));
        Paint(kWhite, Circle(m, ex + 0.012f, ey - 0.008f, 0.01f));
        break;
      case EyeStyle::Wink: Paint(kInk, q_.x < 0 ? dot(m) : happy(m)); break;
    }
    Paint(Darker(skin_, 0.25f), Segment(q_, h.x, ey + 0.05f, h.x + 0.018f, ey + 0.10f, 0.013f));  // nose
    if (p_.facialHair == FacialHair::Moustache || p_.facialHair == FacialHair::Beard)
      Paint(hair_, Union(Ellipse(q_, h.x - 0.055f, ey + 0.135f, 0.07f, 0.028f), Ellipse(q_, h.x + 0.055f, ey + 0.135f, 0.07f, 0.028f)));
    const float my = ey + 0.17f;
    switch (p_.mouth) {
      case MouthStyle::Smile:
        Paint(kLips, Both(Ring(Circle(q_, h.x, my - 0.09f, 0.12f), 0.018f), (my - 0.03f) - q_.y));
        break;
      case MouthStyle::Grin: {
        const float open = Both(Circle(q_, h.x, my - 0.02f, 0.10f), (my - 0.02f) - q_.y);
        Paint(kLips, open);
        Paint(kWhite, Both(open, q_.y - (my + 0.015f)));
        break;
      }
      case MouthStyle::Flat: Paint(kLips, Segment(q_, h.x - 0.07f, my, h.x + 0.07f, my, 0.016f)); break;
      case MouthStyle::Open: Paint(kLips, Ellipse(q_, h.x, my, 0.045f, 0.05f)); break;
    }
  }

  void EyewearLayer() {
    const float ey = head_.y + 0.02f, ex = 0.13f;
    const Point m = Mirrored(q_);
    const Rgb frame{0.18f, 0.16f, 0.18f};
    const float bridge = Segment(q_, -0.055f, ey - 0.01f, 0.055f, ey - 0.01f, 0.012f);
    switch (p_.eyewear) {
      case Eyewear::Round: Paint(frame, Union(Ring(Circle(m, ex, ey, 0.078f), 0.013f), bridge)); break;
      case Eyewear::Square: Paint(frame, Union(Ring(Box(m, ex, ey, 0.085f, 0.062f, 0.02f), 0.013f), bridge)); break;
      case Eyewear::Sun:
        Paint(frame, Union(Box(m, ex, ey, 0.09f, 0.062f, 0.03f), bridge));
        Paint(Rgb{0.55f, 0.60f, 0.70f}, Segment(m, ex - 0.04f, ey - 0.02f, ex - 0.01f, ey - 0.04f, 0.01f));
        break;
      case Eyewear::None: break;
    }
  }

  void ExtraLayer() {
    const Head& h = head_;
    const Point m = Mirrored(q_);
    switch (p_.extra) {
      case Extra::Headphones:
        Paint(Rgb{0.2f, 0.2f, 0.24f}, Both(Ring(Ellipse(q_, h.x, h.y, h.halfWidth + 0.06f, h.top + 0.06f), 0.025f), q_.y - h.y));
        Paint(accent_, Box(m, h.halfWidth + 0.03f, h.y + 0.03f, 0.05f, 0.085f, 0.035f));
        break;
      case Extra::Freckles:
        for (const Point f : {Point{0.17f, 0.05f}, Point{0.22f, 0.08f}, Point{0.15f, 0.10f}, Point{0.20f, 0.12f}})
          Paint(Darker(skin_, 0.35f), Circle(m, f.x, h.y + f.y + 0.03f, 0.012f), 0.8f);
        break;
      case Extra::Blush: Paint(Rgb{0.95f, 0.45f, 0.45f}, Circle(m, 0.21f, h.y + 0.13f, 0.055f), 0.4f); break;
      case Extra::Flower: {
        const float fx = h.x - 0.20f, fy = h.Top() + 0.07f;
        float petals = 1;
        for (int i = 0; i < 5; ++i) {
          const float a = 1.2566f * static_cast<float>(i);
          petals = Union(petals, Circle(q_, fx + 0.045f * std::cos(a), fy + 0.045f * std::sin(a), 0.035f));
        }
        Paint(Rgb{0.98f, 0.55f, 0.70f}, petals);
        Paint(kGold, Circle(q_, fx, fy, 0.025f));
        break;
      }
      default: break;
    }
  }

  const Portrait& p_;
  float pixel_;
  Head head_;
  Rgb skin_{}, hair_{}, cloth_{}, accent_{}, hat_{}, back_{}, c_{};
  Point q_{};
};

// Each line one person; hues in degrees. No two share more than a colour or two.
Portrait Person(float bg, int pattern, int skin, FaceShape face, HairStyle hair, int hairColour, Headwear hat,
                float hatHue, EyeStyle eyes, MouthStyle mouth, FacialHair facial, Eyewear glasses, Outfit outfit,
                float outfitHue, Extra extra) {
  return {bg, pattern, skin, face, hair, hairColour, hat, hatHue, eyes, mouth, facial, glasses, outfit, outfitHue, extra};
}

using F = FaceShape;
using H = HairStyle;
using W = Headwear;
using E = EyeStyle;
using M = MouthStyle;
using B = FacialHair;
using G = Eyewear;
using O = Outfit;
using X = Extra;

const Portrait kPeople[kHandChosenPortraits] = {
    Person(200, 0, 2, F::Round, H::Crop, 0, W::None, 0, E::Dots, M::Smile, B::None, G::None, O::Tee, 215, X::None),
    Person(45, 1, 1, F::Oval, H::Long, 1, W::None, 0, E::Wide, M::Smile, B::None, G::None, O::VNeck, 350, X::Earrings),
    Person(175, 2, 4, F::Square, H::Bald, 0, W::None, 0, E::Dots, M::Grin, B::Beard, G::Round, O::Collar, 130, X::None),
    Person(320, 3, 2, F::Oval, H::Long, 0, W::Headscarf, 150, E::Happy, M::Smile, B::None, G::None, O::Tee, 30, X::Blush),
    Person(95, 0, 5, F::Round, H::Afro, 0, W::None, 0, E::Wide, M::Grin, B::None, G::None, O::Hoodie, 25, X::Headphones),
    Person(4, 3, 0, F::Wide, H::Crop, 2, W::Cap, 220, E::Dots, M::Open, B::None, G::None, O::Stripes, 210, X::Freckles),
    Person(260, 1, 0, F::Oval, H::Bun, 4, W::None, 0, E::Happy, M::Smile, B::None, G::Round, O::Scarf, 300, X::None),
    Person(150, 2, 1, F::Round, H::Spiky, 3, W::None, 0, E::Wink, M::Grin, B::None, G::Sun, O::Tee, 45, X::None),
    Person(222, 0, 3, F::Square, H::SidePart, 5, W::None, 0, E::Dots, M::Flat, B::Moustache, G::None, O::Suit, 220, X::None),
    Person(28, 3, 3, F::Round, H::Ponytail, 3, W::None, 0, E::Wide, M::Smile, B::None, G::None, O::Collar, 195, X::Flower),
    Person(340, 1, 5, F::Wide, H::Crop, 0, W::Beanie, 10, E::Dots, M::Grin, B::None, G::None, O::Hoodie, 170, X::None),
    Person(290, 2, 2, F::Square, H::Mohawk, 0, W::None, 0, E::Happy, M::Grin, B::None, G::None, O::VNeck, 50, X::Earrings),
    Person(4, 0, 4, F::Oval, H::Curly, 2, W::None, 0, E::Dots, M::Open, B::None, G::Square, O::Tee, 280, X::Freckles),
    Person(95, 2, 4, F::Round, H::Long, 0, W::Headscarf, 265, E::Wide, M::Grin, B::None, G::None, O::Collar, 0, X::None),
    Person(175, 3, 0, F::Round, H::Long, 4, W::None, 0, E::Wink, M::Smile, B::None, G::None, O::Stripes, 340, X::Headphones),
    Person(45, 0, 1, F::Oval, H::Bald, 6, W::None, 0, E::Happy, M::Smile, B::Beard, G::Square, O::Suit, 0, X::None),
    Person(320, 1, 0, F::Square, H::Crop, 1, W::None, 0, E::Wide, M::Flat, B::Stubble, G::None, O::Hoodie, 200, X::None),
    Person(200, 2, 5, F::Wide, H::Bun, 0, W::None, 0, E::Wide, M::Grin, B::None, G::None, O::Scarf, 90, X::Earrings),
    Person(260, 3, 3, F::Oval, H::Ponytail, 1, W::Cap, 0, E::Dots, M::Smile, B::None, G::None, O::VNeck, 160, X::Blush),
    Person(340, 0, 3, F::Square, H::Afro, 3, W::None, 0, E::Happy, M::Smile, B::Moustache, G::Round, O::Collar, 40, X::None),
    Person(150, 1, 2, F::Round, H::SidePart, 0, W::None, 0, E::Wide, M::Open, B::Beard, G::None, O::Suit, 250, X::None),
    Person(28, 2, 2, F::Round, H::Curly, 5, W::None, 0, E::Happy, M::Smile, B::None, G::Round, O::Collar, 330, X::Earrings),
    Person(290, 0, 4, F::Wide, H::Spiky, 4, W::None, 0, E::Dots, M::Grin, B::None, G::None, O::Collar, 120, X::Headphones),
    Person(222, 3, 1, F::Square, H::Long, 2, W::None, 0, E::Wide, M::Grin, B::Goatee, G::None, O::Tee, 10, X::None),
};

std::uint64_t SplitMix(std::uint64_t& s) {
  std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

Portrait DrawnPortrait(int id) {
  std::uint64_t state = static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) * 7919u + 17u;
  auto pick = [&](int n) { return static_cast<int>(SplitMix(state) % static_cast<std::uint64_t>(n)); };
  Portrait p;
  p.backgroundHue = static_cast<float>(pick(36) * 10);
  p.pattern = pick(4);
  p.skin = pick(6);
  p.face = static_cast<FaceShape>(pick(4));
  p.hair = static_cast<HairStyle>(pick(10));
  p.hairColour = pick(7);
  p.headwear = pick(3) == 0 ? static_cast<Headwear>(1 + pick(3)) : Headwear::None;
  p.headwearHue = static_cast<float>(pick(36) * 10);
  p.eyes = static_cast<EyeStyle>(pick(4));
  p.mouth = static_cast<MouthStyle>(pick(4));
  p.facialHair = pick(2) == 0 ? static_cast<FacialHair>(pick(5)) : FacialHair::None;
  p.eyewear = pick(2) == 0 ? static_cast<Eyewear>(pick(4)) : Eyewear::None;
  p.outfit = static_cast<Outfit>(pick(7));
  p.outfitHue = static_cast<float>(pick(36) * 10);
  p.extra = static_cast<Extra>(pick(6));
  return p;
}

}  // namespace

Portrait PortraitOf(int id) { return id >= 0 && id < kHandChosenPortraits ? kPeople[id] : DrawnPortrait(id); }

SurfacePtr DrawPortrait(const Portrait& p, int size) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) return nullptr;
  const float radius = size / 2.f;
  Shader shader(p, 1 / radius);
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  const int stride = s->pitch / 4;
  const auto to8 = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Point q{(x + 0.5f) / radius - 1, (y + 0.5f) / radius - 1};
      const float disc = std::clamp(0.5f - (std::hypot(q.x, q.y) - 1 + 1 / radius) * radius, 0.f, 1.f);
      if (disc <= 0) {
        px[y * stride + x] = 0;
        continue;
      }
      const Rgb c = shader.At(q);
      px[y * stride + x] = (to8(disc) << 24) | (to8(c.r) << 16) | (to8(c.g) << 8) | to8(c.b);
    }
  }
  return s;
}

SurfacePtr MakeAvatarSurface(int id, int size) { return DrawPortrait(PortraitOf(id), size); }

}  // namespace wr::render
