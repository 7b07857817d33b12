#include "render/Layout.h"

#include <gtest/gtest.h>

namespace wr::render {
namespace {

TEST(Layout, ScaleAboutACentreComposesWithTheParentTransform) {
  const Xform parent{2, 10, 20};
  const Xform x = parent.ScaledAbout(0.5f, 100, 100);
  // The centre stays where the parent puts it; distances from it halve.
  const RectF r = x.Apply({100, 100, 40, 40});
  EXPECT_FLOAT_EQ(r.x, 2 * 100 + 10);
  EXPECT_FLOAT_EQ(r.y, 2 * 100 + 20);
  EXPECT_FLOAT_EQ(r.w, 40);
  float lx, ly;
  x.Invert(r.x, r.y, lx, ly);
  EXPECT_FLOAT_EQ(lx, 100);
  EXPECT_FLOAT_EQ(ly, 100);
}

// A flip squashes a subtree about its middle line after whatever scale it already has; a
// shake moves it in layout units.
TEST(Layout, SquashAndMoveComposeWithAScale) {
  const Xform x = Xform{2, 10, 20}.ScaledAbout(0.5f, 100, 100).SquashedAbout(0.25f, 120).Moved(8, 0);
  const RectF r = x.Apply({100, 110, 40, 20});
  EXPECT_FLOAT_EQ(r.x, 2 * 100 + 10 + 8);                      // moved by 8 layout units at scale 1
  EXPECT_FLOAT_EQ(r.y + r.h / 2, 2 * (100 + 0.5f * 20) + 20);  // the middle line stays put
  EXPECT_FLOAT_EQ(r.w, 40);
  EXPECT_FLOAT_EQ(r.h, 20 * 0.25f);
}

}  // namespace
}  // namespace wr::render
