#include "platform/Layout.h"
#include "platform/GameObject.h"

#include <gtest/gtest.h>

namespace wr::platform {
namespace {

RectTransform Rt(Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
  RectTransform r;
  r.anchorMin = amin;
  r.anchorMax = amax;
  r.pivot = pivot;
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  return r;
}

TEST(Layout, ResolvesAnchorsPivotAndPositionInYUpConvention) {
  const RectF parent{100, 200, 400, 600};
  struct Case {
    const char* name;
    RectTransform rt;
    RectF want;
  };
  // For the moved row, the anchor point is the parent's centre (300, 500). Adding 10 to x and
  // taking 20 from y gives (310, 480), and half the size comes off for the pivot: (260, 455). With
  // spread anchors the size is added to the anchored span, so 400 - 40 = 360 wide.
  const Case cases[] = {
      {"centred, no offset", Rt({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}), {250, 475, 100, 50}},
      {"centred, moved up and right", Rt({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}), {260, 455, 100, 50}},
      {"stretched with 20 of padding", Rt({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}), {120, 220, 360, 560}},
      {"top-left corner, pivot top-left", Rt({0, 1}, {0, 1}, {0, 1}, {5, -7}, {50, 30}), {105, 207, 50, 30}},
      {"bottom strip 80 high", Rt({0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 80}), {100, 720, 400, 80}},
      {"right edge, pivot right", Rt({1, .5f}, {1, .5f}, {1, .5f}, {-10, 0}, {60, 60}), {430, 470, 60, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RectF got = ResolveRect(c.rt, parent);
    EXPECT_FLOAT_EQ(got.x, c.want.x);
    EXPECT_FLOAT_EQ(got.y, c.want.y);
    EXPECT_FLOAT_EQ(got.w, c.want.w);
    EXPECT_FLOAT_EQ(got.h, c.want.h);
  }
}

TEST(Layout, ScrollContentFollowsTheNormalizedPosition) {
  const RectF viewport{0, 100, 300, 400};
  const RectF content{0, 100, 300, 1000};  // 600 more than the viewport
  struct Case {
    const char* name;
    Vec2 pos;
    bool vertical, horizontal;
    RectF contentRect;
    float wantX, wantY;
  };
  // Vertical position 1 is the top and 0 the bottom. The middle row gives 100 - (1 - 0.5) * 600 =
  // -200. Positions outside 0 to 1 clamp, and content shorter than the viewport is pinned to its
  // top whatever the position.
  const Case cases[] = {
      {"top", {0, 1}, true, false, content, 0, 100},
      {"bottom", {0, 0}, true, false, content, 0, -500},
      {"middle", {0, .5f}, true, false, content, 0, -200},
      {"beyond the ends clamps", {0, 1.5f}, true, false, content, 0, 100},
      {"shorter content stays at the top", {0, 0}, true, false, {0, 150, 300, 200}, 0, 100},
      {"horizontal right end", {1, 1}, false, true, {0, 100, 900, 400}, -600, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollViewWidget s;
    s.normalizedPosition = c.pos;
    s.vertical = c.vertical;
    s.horizontal = c.horizontal;
    const RectF got = ScrolledContent(s, viewport, c.contentRect);
    EXPECT_FLOAT_EQ(got.x, c.wantX);
    EXPECT_FLOAT_EQ(got.y, c.wantY);
    EXPECT_FLOAT_EQ(got.h, c.contentRect.h);
  }
}

// A child laid out through its parents, the scroll view's content moved by its position
// and only the first child moved: the rest of a scroll view's children stay put.
TEST(Layout, LaidOutRectGoesThroughEveryParentAndTheScrolledContent) {
  GameObject root("Root");  // the canvas
  root.rect = Rt({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  GameObject& view = root.AddChild("View");  // 300 x 400 at 100, 100
  view.rect = Rt({0, 1}, {0, 1}, {0, 1}, {100, -100}, {300, 400});
  view.scroll = ScrollViewWidget{};
  view.scroll->normalizedPosition = {0, 0};  // scrolled to the bottom
  GameObject& content = view.AddChild("Content");  // 600 more than the view
  content.rect = Rt({0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 1000});
  GameObject& row = content.AddChild("Row");
  row.rect = Rt({0, 1}, {1, 1}, {.5f, 1}, {0, -50}, {0, 100});
  GameObject& badge = view.AddChild("Badge");
  badge.rect = Rt({1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 40});
  EXPECT_EQ(LaidOutRect(view), (RectF{100, 100, 300, 400}));
  EXPECT_EQ(LaidOutRect(content), (RectF{100, -500, 300, 1000}));
  EXPECT_EQ(LaidOutRect(row), (RectF{100, -450, 300, 100}));
  EXPECT_EQ(LaidOutRect(badge), (RectF{360, 100, 40, 40}));
}

}  // namespace
}  // namespace wr::platform
