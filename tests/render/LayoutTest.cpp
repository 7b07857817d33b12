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

}  // namespace
}  // namespace wr::render
