/*
 * Checks the contrast arithmetic first and then uses it to measure every palette. ContrastRatio
 * and Over are compared with known values; the palette tests then blend each surface over the
 * background, compare its text colour with the result and collect the pairs that fall short. The
 * remaining tests cover the names of palettes and roles, and the mapping from a score status to
 * its surface and text.
 */
#include "platform/Palette.h"
#include "support/PlatformPrinters.h"

#include <gtest/gtest.h>

#include <sstream>

namespace wr::platform {
namespace {

constexpr Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

TEST(Contrast, FollowsTheWcagDefinition) {
  struct Case {
    const char* name;
    Rgba a, b;
    double want;
  };
  // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so black and white give
  // 1.05 / 0.05 = 21 in either order. Green has a luminance of 0.7152, hence 0.7652 / 0.05, about
  // 15.3. The two greys sit on either side of the 4.5 that WCAG asks of normal text.
  const Case cases[] = {
      {"black on white", kBlack, kWhite, 21},
      {"white on black", kWhite, kBlack, 21},
      {"a colour on itself", {120, 40, 200, 255}, {120, 40, 200, 255}, 1},
      {"#767676 on white, the lightest grey that passes", {118, 118, 118, 255}, kWhite, 4.54},
      {"#777777 on white, just under", {119, 119, 119, 255}, kWhite, 4.48},
      {"pure green weighs most", {0, 255, 0, 255}, kBlack, 15.3},
      {"alpha is ignored", {0, 0, 0, 0}, kWhite, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.want, 0.01);
  }
}

TEST(Contrast, OverBlendsByAlpha) {
  EXPECT_EQ(Over(kBlack, kWhite), kBlack);
  EXPECT_EQ(Over({0, 0, 0, 0}, kWhite), kWhite);
  EXPECT_EQ(Over({0, 0, 0, 128}, kWhite), (Rgba{127, 127, 127, 255}));
  // An alpha of 51 is 51 / 255 = 0.2, so red keeps 255 * 0.2 = 51 and the blue below keeps 255 *
  // 0.8 = 204. Blending over an opaque colour stays opaque.
  EXPECT_EQ(Over({255, 0, 0, 51}, {0, 0, 255, 255}), (Rgba{51, 0, 204, 255}));
  EXPECT_EQ(Over({0, 0, 0, 0}, {0, 0, 0, 0}), (Rgba{0, 0, 0, 0}));
}

TEST(Contrast, LargeTextIsMeasuredOnTheCanvas) {
  // Bold text counts as large at a smaller size: 38 is enough when bold, while regular text needs
  // 48.
  EXPECT_TRUE(IsLargeText(48, false));
  EXPECT_FALSE(IsLargeText(47, false));
  EXPECT_TRUE(IsLargeText(38, true));
  EXPECT_FALSE(IsLargeText(36, true));
}

// Every text role against every surface it is made for, in every palette; the veils are
// taken over the background they dim.
TEST(Palette, EveryTextRoleReadsOnItsSurfaces) {
  const Color surfaces[] = {Color::Background, Color::Panel,   Color::Card,     Color::Header, Color::Primary,
                            Color::Secondary,  Color::Neutral, Color::Danger,   Color::Bronze, Color::Silver,
                            Color::GoldColor,  Color::Correct, Color::Included, Color::Wrong,  Color::Unscored,
                            Color::Dim,        Color::Veil};
  // Failures are gathered as text and compared once at the end, so a single run lists every pair
  // that falls short in every palette.
  std::ostringstream failures;
  for (PaletteName name : kPaletteNames) {
    const Palette& p = Palette::Of(name);
    auto check = [&](Color text, Color surface) {
      // Contrast ignores alpha, so a translucent surface has to be flattened over the background
      // first; measured raw, a veil would count as its full colour.
      const Rgba under = Over(p[surface], p[Color::Background]);
      const double ratio = ContrastRatio(p[text], under);
      // The threshold for normal-size text is used throughout, the strict choice, and it comes
      // from the palette because palettes may ask for different minimums.
      if (ratio < p.MinTextContrast(false))
        failures << NameOf(name) << ": " << NameOf(text) << " on " << NameOf(surface) << " " << ratio << "\n";
    };
    for (Color s : surfaces) check(TextOn(s), s);
    // The muted, success and danger texts are not what TextOn returns for these surfaces, so they
    // are checked separately on the three plain ones.
    for (Color s : {Color::Background, Color::Panel, Color::Card})
      for (Color t : {Color::TextMuted, Color::TextSuccess, Color::TextDanger}) check(t, s);
  }
  EXPECT_EQ(failures.str(), "");
}

// Scores are told apart by lightness, not only by hue: every pair differs by 1.5:1.
TEST(Palette, ScoresDifferInLightness) {
  std::ostringstream failures;
  const Color scores[] = {Color::Correct, Color::Included, Color::Wrong};
  for (PaletteName name : kPaletteNames) {
    const Palette& p = Palette::Of(name);
    // Starting j after i visits each of the three pairs once and never compares a colour with
    // itself.
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 3; ++j)
        if (const double r = ContrastRatio(p[scores[i]], p[scores[j]]); r < 1.5)
          failures << NameOf(name) << ": " << NameOf(scores[i]) << "/" << NameOf(scores[j]) << " " << r << "\n";
  }
  EXPECT_EQ(failures.str(), "");
  // The colour-blind palette keeps orange for correct and blue for included.
  const Palette& cb = Palette::Of(PaletteName::ColorBlind);
  // Red above green above blue is what makes the colour an orange; the test fixes that order and
  // leaves the exact shade free.
  EXPECT_TRUE(cb[Color::Correct].r > cb[Color::Correct].g && cb[Color::Correct].g > cb[Color::Correct].b);
  EXPECT_GT(cb[Color::Included].b, cb[Color::Included].r);
  // The high-contrast palette asks more of its texts.
  EXPECT_GT(Palette::Of(PaletteName::HighContrast).MinTextContrast(false),
            Palette::Of(PaletteName::Normal).MinTextContrast(false));
}

TEST(Palette, PicturesAndClearAreTheSameEverywhere) {
  for (PaletteName name : kPaletteNames) {
    SCOPED_TRACE(NameOf(name));
    EXPECT_EQ(Palette::Of(name)[Color::Picture], kWhite) << "a picture keeps its own colours";
    EXPECT_EQ(Palette::Of(name)[Color::Clear].a, 0);
    EXPECT_EQ(Palette::Of(name).name(), name);
  }
}

TEST(Palette, NamesReadBack) {
  // NameOf and ParsePaletteName must be inverses for every palette.
  for (PaletteName name : kPaletteNames) EXPECT_EQ(ParsePaletteName(NameOf(name)), name) << NameOf(name);
  // Matching is exact: a capital letter, an underscore or a trailing blank is enough to be
  // refused.
  for (const char* bad : {"", "Dark", "high_contrast", "dark "}) EXPECT_FALSE(ParsePaletteName(bad)) << bad;
}

TEST(ColorRoles, ScoresAndTheirTexts) {
  struct Case {
    int status;
    Color surface, text;
  };
  // Statuses 0 to 2 are the real scores. Values on either side, 3 and -1, fall back to Unscored
  // instead of indexing past the known ones.
  const Case cases[] = {{0, Color::Wrong, Color::TextOnWrong},
                        {1, Color::Included, Color::TextOnIncluded},
                        {2, Color::Correct, Color::TextOnCorrect},
                        {3, Color::Unscored, Color::TextOnUnscored},
                        {-1, Color::Unscored, Color::TextOnUnscored}};
  for (const Case& c : cases) {
    EXPECT_EQ(ForStatus(c.status), c.surface) << c.status;
    EXPECT_EQ(TextOn(ForStatus(c.status)), c.text) << c.status;
  }
  EXPECT_EQ(TextOn(Color::Header), Color::LightText);
  EXPECT_EQ(TextOn(Color::Panel), Color::Text);
  // A role that is no surface falls back to the ordinary text colour.
  EXPECT_EQ(TextOn(Color::TextMuted), Color::Text) << "not a surface";
  EXPECT_STREQ(NameOf(Color::TextOnGold), "TextOnGold");
  EXPECT_STREQ(NameOf(Color::Picture), "Picture");
}

}  // namespace
}  // namespace wr::platform
