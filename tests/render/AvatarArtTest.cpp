// The avatar generator: every trait shows in the picture, the catalogue's people differ at
// a glance, and the same id always gives the same pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "render/AvatarArt.h"

namespace wr::render {
namespace {

constexpr int kSize = 64;

std::vector<std::uint32_t> Pixels(const Portrait& p) {
  const SurfacePtr s = DrawPortrait(p, kSize);
  EXPECT_TRUE(s);
  std::vector<std::uint32_t> out(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y * kSize)], static_cast<const char*>(s->pixels) + y * s->pitch,
                kSize * 4);
  return out;
}

// Pixels whose colour differs clearly (more than 24 in a channel).
int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16, 24}) {
      const int ca = static_cast<int>((a[i] >> shift) & 0xFF), cb = static_cast<int>((b[i] >> shift) & 0xFF);
      if (ca - cb > 24 || cb - ca > 24) {
        ++n;
        break;
      }
    }
  return n;
}

TEST(AvatarArt, EveryTraitShowsInThePicture) {
  struct Dimension {
    const char* name;
    int values;
    std::function<void(Portrait&, int)> set;
  };
  const Dimension dimensions[] = {
      {"face", 4, [](Portrait& p, int v) { p.face = static_cast<FaceShape>(v); }},
      {"hair", 10, [](Portrait& p, int v) { p.hair = static_cast<HairStyle>(v); }},
      {"hair colour", 7, [](Portrait& p, int v) { p.hairColour = v; }},
      {"skin", 6, [](Portrait& p, int v) { p.skin = v; }},
      {"headwear", 4, [](Portrait& p, int v) { p.headwear = static_cast<Headwear>(v); }},
      {"eyes", 4, [](Portrait& p, int v) { p.eyes = static_cast<EyeStyle>(v); }},
      {"mouth", 4, [](Portrait& p, int v) { p.mouth = static_cast<MouthStyle>(v); }},
      {"facial hair", 5, [](Portrait& p, int v) { p.facialHair = static_cast<FacialHair>(v); }},
      {"eyewear", 4, [](Portrait& p, int v) { p.eyewear = static_cast<Eyewear>(v); }},
      {"outfit", 7, [](Portrait& p, int v) { p.outfit = static_cast<Outfit>(v); }},
      {"extra", 6, [](Portrait& p, int v) { p.extra = static_cast<Extra>(v); }},
      {"pattern", 4, [](Portrait& p, int v) { p.pattern = v; }},
  };
  for (const Dimension& d : dimensions) {
    // Every value of the trait drawn on the same person: each pair of values must differ.
    std::vector<std::vector<std::uint32_t>> pictures;
    for (int v = 0; v < d.values; ++v) {
      Portrait p;
      p.hairColour = 1;  // dark brown hair shows on light skin and on the default clothes
      p.skin = 1;
      d.set(p, v);
      pictures.push_back(Pixels(p));
    }
    for (int a = 0; a < d.values; ++a)
      for (int b = a + 1; b < d.values; ++b)
        EXPECT_GT(Differing(pictures[a], pictures[b]), 4) << d.name << " " << a << " and " << b << " look the same";
  }
}

TEST(AvatarArt, TheCataloguesPeopleDifferAtAGlance) {
  // Traits a glance tells apart: the outline (hair, headwear, face), the face's features,
  // the clothes and what is worn.
  auto looks = [](const Portrait& p) {
    return std::vector<int>{static_cast<int>(p.hair), static_cast<int>(p.headwear), static_cast<int>(p.face),
                            static_cast<int>(p.eyes), static_cast<int>(p.mouth), static_cast<int>(p.facialHair),
                            static_cast<int>(p.eyewear), static_cast<int>(p.outfit), static_cast<int>(p.extra)};
  };
  std::vector<std::vector<std::uint32_t>> pictures;
  for (int id = 0; id < kHandChosenPortraits; ++id) pictures.push_back(Pixels(PortraitOf(id)));
  for (int a = 0; a < kHandChosenPortraits; ++a)
    for (int b = a + 1; b < kHandChosenPortraits; ++b) {
      const std::vector<int> la = looks(PortraitOf(a)), lb = looks(PortraitOf(b));
      int apart = 0;
      for (std::size_t i = 0; i < la.size(); ++i) apart += la[i] != lb[i];
      EXPECT_GE(apart, 4) << "avatars " << a << " and " << b << " share too much";
      // A sixth of the picture at least: other colours, other shapes.
      EXPECT_GT(Differing(pictures[a], pictures[b]), kSize * kSize / 6) << "avatars " << a << " and " << b;
    }
}

TEST(AvatarArt, AnIdGivesTheSamePixelsEveryTime) {
  for (int id : {0, 7, 23, 24, 57, 100000, -3}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Pixels(PortraitOf(id)), Pixels(PortraitOf(id)));
  }
  // Past the hand-chosen ones, the id still picks the person.
  EXPECT_GT(Differing(Pixels(PortraitOf(57)), Pixels(PortraitOf(58))), kSize * kSize / 8);
  // A transparent corner, an opaque middle: the picture is a disc.
  const std::vector<std::uint32_t> p = Pixels(PortraitOf(3));
  EXPECT_EQ(p[0] >> 24, 0u);
  EXPECT_EQ(p[static_cast<std::size_t>(kSize / 2 * kSize + kSize / 2)] >> 24, 0xFFu);
}

}  // namespace
}  // namespace wr::render
