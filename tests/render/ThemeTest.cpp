/*
 * Checks how a theme colours a letter by its status, and how Remap translates standard colours
 * into those of the theme it is called on.
 */
#include <gtest/gtest.h>

#include "render/Theme.h"

namespace wr::render {
namespace {

using platform::Color;

TEST(Theme, LetterStatusPicksTheColour) {
  for (bool hc : {false, true}) {
    const Theme t = MakeTheme(hc);
    SCOPED_TRACE(hc ? "high contrast" : "standard");
    EXPECT_EQ(t.ForStatus(0), t.wrong);
    EXPECT_EQ(t.ForStatus(1), t.included);
    EXPECT_EQ(t.ForStatus(2), t.correct);
    // Statuses outside 0 to 2, negative ones included, fall back to unscored.
    EXPECT_EQ(t.ForStatus(3), t.unscored);
    EXPECT_EQ(t.ForStatus(-1), t.unscored);
  }
}

TEST(Theme, HighContrastTradesGreenAndYellowForOrangeAndBlue) {
  const Theme s = StandardTheme(), h = HighContrastTheme();
  EXPECT_GT(s.correct.g, s.correct.r);  // green
  EXPECT_GT(h.correct.r, h.correct.g);  // orange
  EXPECT_GT(h.correct.g, h.correct.b);
  EXPECT_GT(h.included.b, h.included.r);     // blue
  EXPECT_EQ(s.Remap(s.correct), s.correct);  // standard keeps its own
  EXPECT_EQ(h.Remap(s.correct), h.correct);
  // The match is on red, green and blue alone, so a translucent 128 stays 128.
  EXPECT_EQ(h.Remap(Color{s.included.r, s.included.g, s.included.b, 128}),
            (Color{h.included.r, h.included.g, h.included.b, 128}));  // alpha kept
  // A colour without a high-contrast counterpart passes through unchanged.
  EXPECT_EQ(h.Remap(s.wrong), s.wrong);
}

}  // namespace
}  // namespace wr::render
