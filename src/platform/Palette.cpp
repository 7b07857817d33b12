/*
 * Holds the colour tables of the four palettes and the arithmetic for judging and blending their
 * colours. Each table is built by MakeTable during compilation, which places entries by role and
 * rejects an incomplete or repeated list. Palette::Of wraps the tables in shared objects, and
 * callers index those by role. The contrast functions build on each other: Linear feeds
 * RelativeLuminance, which feeds ContrastRatio, while MinTextContrast supplies the threshold to
 * compare with.
 */
#include "platform/Palette.h"

#include <algorithm>
#include <cmath>

namespace wr::platform {

namespace {

// Undoes the sRGB transfer curve, since luminance must be summed in linear light. Channels 0 to 10
// fall on the straight part (10 / 255 is about 0.039) and 11 upwards on the power curve.
double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// One role with its colour. Because the role is stated, the order of a list need not follow the
// order of the enum.
struct Entry {
  Color role;
  Rgba rgba;
};
using Table = std::array<Rgba, kColorCount>;

// A palette from entries that give every role exactly once; checked while compiling.
template <std::size_t N>
constexpr Table MakeTable(const Entry (&entries)[N], const Table* base = nullptr) {
  Table out{};
  std::array<bool, kColorCount> given{};
  // With a base, every role starts out as given, so the list needs only the roles that differ.
  // Without one, the list must name them all.
  if (base) {
    out = *base;
    given.fill(true);
  }
  std::array<bool, kColorCount> changed{};
  for (const Entry& e : entries) {
    const auto i = static_cast<std::size_t>(e.role);
    // `changed` is kept apart from `given` so that overriding a base colour is allowed while
    // naming the same role twice in one list is not. Reaching a throw in a constant expression
    // stops the build, so neither mistake gets as far as running.
    if (changed[i]) throw "a role is given twice";
    changed[i] = given[i] = true;
    out[i] = e.rgba;
  }
  for (bool g : given)
    if (!g) throw "a role has no colour";
  return out;
}

using enum Color;

constexpr Rgba kWhite{255, 255, 255, 255};
// Transparent black; Over also returns it when nothing visible remains.
constexpr Rgba kClear{0, 0, 0, 0};

constexpr Entry kNormal[] = {
    {Background, {246, 241, 231, 255}},
    {Panel, {255, 252, 245, 255}},
    {Card, {236, 228, 212, 255}},
    {Header, {52, 66, 92, 255}},
    {Primary, {46, 125, 50, 255}},
    {Secondary, {214, 182, 64, 255}},
    {Neutral, {96, 102, 108, 255}},
    {Danger, {188, 52, 40, 255}},
    {Bronze, {150, 92, 44, 255}},
    {Silver, {176, 184, 194, 255}},
    {GoldColor, {222, 178, 48, 255}},
    {Correct, {46, 125, 50, 255}},
    {Included, {222, 184, 60, 255}},
    {Wrong, {76, 80, 86, 255}},
    {Unscored, {214, 217, 222, 255}},
    {Text, {33, 33, 33, 255}},
    {TextMuted, {92, 92, 92, 255}},
    {LightText, kWhite},
    {TextOnPrimary, kWhite},
    {TextOnSecondary, {36, 30, 10, 255}},
    {TextOnNeutral, kWhite},
    {TextOnDanger, kWhite},
    {TextOnBronze, kWhite},
    {TextOnSilver, {28, 30, 34, 255}},
    {TextOnGold, {36, 30, 10, 255}},
    {TextOnCorrect, kWhite},
    {TextOnIncluded, {36, 30, 10, 255}},
    {TextOnWrong, kWhite},
    {TextOnUnscored, {33, 33, 33, 255}},
    {TextSuccess, {30, 110, 40, 255}},
    {TextDanger, {176, 40, 30, 255}},
    {Accent, {44, 100, 190, 255}},
    {Dim, {0, 0, 0, 150}},
    {Veil, {20, 24, 32, 235}},
    {Clear, kClear},
    {Picture, kWhite},
};
// Must stay above the colour-blind table, which is built from it.
constexpr Table kNormalTable = MakeTable(kNormal);

// Orange for correct and blue for included, as most colour-blind players tell them apart;
// the orange is also the darker, and the reds move away from the orange.
constexpr Entry kColorBlind[] = {
    {Primary, {190, 74, 8, 255}},        {Secondary, {120, 180, 240, 255}}, {Danger, {160, 28, 60, 255}},
    {Correct, {190, 74, 8, 255}},        {Included, {120, 180, 240, 255}},  {TextOnSecondary, {16, 28, 44, 255}},
    {TextOnIncluded, {16, 28, 44, 255}}, {TextSuccess, {166, 62, 0, 255}},  {TextDanger, {150, 24, 56, 255}},
    {Accent, {190, 74, 8, 255}},
};
// Ten roles are replaced and the others come from the normal table, so an edit to a normal colour
// such as Text or Background shows up in this palette too.
constexpr Table kColorBlindTable = MakeTable(kColorBlind, &kNormalTable);

// Black and white with deep blue and bright yellow for the scores: far apart in lightness
// and on the blue-yellow axis that colour-blind players keep.
constexpr Entry kHighContrast[] = {
    {Background, kWhite},
    {Panel, kWhite},
    {Card, {232, 232, 232, 255}},
    {Header, {0, 0, 0, 255}},
    {Primary, {0, 50, 130, 255}},
    {Secondary, {255, 214, 0, 255}},
    {Neutral, {45, 45, 45, 255}},
    {Danger, {150, 0, 0, 255}},
    {Bronze, {105, 55, 15, 255}},
    {Silver, {205, 205, 205, 255}},
    {GoldColor, {255, 200, 0, 255}},
    {Correct, {0, 50, 130, 255}},
    {Included, {255, 214, 0, 255}},
    {Wrong, {85, 85, 85, 255}},
    {Unscored, {225, 225, 225, 255}},
    {Text, {0, 0, 0, 255}},
    {TextMuted, {55, 55, 55, 255}},
    {LightText, kWhite},
    {TextOnPrimary, kWhite},
    {TextOnSecondary, {0, 0, 0, 255}},
    {TextOnNeutral, kWhite},
    {TextOnDanger, kWhite},
    {TextOnBronze, kWhite},
    {TextOnSilver, {0, 0, 0, 255}},
    {TextOnGold, {0, 0, 0, 255}},
    {TextOnCorrect, kWhite},
    {TextOnIncluded, {0, 0, 0, 255}},
    {TextOnWrong, kWhite},
    {TextOnUnscored, {0, 0, 0, 255}},
    {TextSuccess, {0, 50, 130, 255}},
    {TextDanger, {150, 0, 0, 255}},
    {Accent, {0, 50, 130, 255}},
    {Dim, {0, 0, 0, 190}},
    {Veil, {0, 0, 0, 240}},
    {Clear, kClear},
    {Picture, kWhite},
};
// Built without a base: a role added to Color has to be given a colour in this list as well, or
// the build stops.
constexpr Table kHighContrastTable = MakeTable(kHighContrast);

// A complete list like the normal one, so no light colour can slip in for a role forgotten here.
constexpr Entry kDark[] = {
    {Background, {18, 19, 22, 255}},
    {Panel, {30, 32, 36, 255}},
    {Card, {46, 49, 54, 255}},
    {Header, {40, 54, 84, 255}},
    {Primary, {46, 125, 50, 255}},
    {Secondary, {200, 170, 60, 255}},
    {Neutral, {84, 90, 96, 255}},
    {Danger, {180, 50, 40, 255}},
    {Bronze, {140, 86, 40, 255}},
    {Silver, {160, 168, 178, 255}},
    {GoldColor, {210, 168, 44, 255}},
    {Correct, {46, 125, 50, 255}},
    {Included, {200, 170, 60, 255}},
    {Wrong, {58, 62, 68, 255}},
    {Unscored, {92, 96, 104, 255}},
    {Text, {232, 232, 232, 255}},
    {TextMuted, {168, 170, 174, 255}},
    {LightText, {240, 240, 240, 255}},
    {TextOnPrimary, kWhite},
    {TextOnSecondary, {30, 24, 6, 255}},
    {TextOnNeutral, kWhite},
    {TextOnDanger, kWhite},
    {TextOnBronze, kWhite},
    {TextOnSilver, {20, 22, 26, 255}},
    {TextOnGold, {30, 24, 6, 255}},
    {TextOnCorrect, kWhite},
    {TextOnIncluded, {30, 24, 6, 255}},
    {TextOnWrong, {240, 240, 240, 255}},
    {TextOnUnscored, {240, 240, 240, 255}},
    {TextSuccess, {120, 204, 120, 255}},
    {TextDanger, {244, 120, 108, 255}},
    {Accent, {110, 160, 240, 255}},
    {Dim, {0, 0, 0, 170}},
    {Veil, {0, 0, 0, 235}},
    {Clear, kClear},
    {Picture, kWhite},
};
constexpr Table kDarkTable = MakeTable(kDark);

}  // namespace

// The weights add up to 1, so white gives 1. Green counts for most of the result and blue for the
// least, which is why a strong blue is still dark by this measure.
double RelativeLuminance(Rgba c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// Taking the larger and the smaller luminance makes the order of the arguments irrelevant. The
// 0.05 also keeps the divisor above zero for black. Alpha plays no part, so blend a translucent
// colour with Over first.
double ContrastRatio(Rgba a, Rgba b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgba Over(Rgba top, Rgba bottom) {
  const double ta = top.a / 255.0, ba = bottom.a / 255.0;
  // The bottom colour contributes only through what the top leaves uncovered. Over an opaque
  // bottom this comes to 1, whatever the top's alpha.
  const double a = ta + ba * (1 - ta);
  // Both colours are fully transparent here; going on would divide by zero in mix.
  if (a <= 0) return kClear;
  // Weighs each channel by its alpha share and divides by the total, because Rgba channels are not
  // premultiplied. Black with alpha 150 over an opaque 246 gives 246 * 105 / 255, rounded to 101.
  auto mix = [&](std::uint8_t t, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround((t * ta + b * ba * (1 - ta)) / a));
  };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
          static_cast<std::uint8_t>(std::lround(a * 255))};
}

// The limits are the CSS sizes doubled into canvas pixels: 24 becomes 48, and 18.66 bold becomes
// about 37.33.
bool IsLargeText(float fontSize, bool bold) { return fontSize >= 48 || (bold && fontSize >= 37.33f); }

const char* NameOf(PaletteName name) {
  switch (name) {
    case PaletteName::Normal: return "normal";
    case PaletteName::ColorBlind: return "colorblind";
    case PaletteName::HighContrast: return "high-contrast";
    case PaletteName::Dark: return "dark";
  }
  // Reached only by a value outside the enum, such as one from a cast.
  return "normal";
}

// Compares with NameOf's own strings, so reading and writing names cannot drift apart. The match
// is exact: "Dark" or an empty text gives nullopt. A new palette must also join kPaletteNames to
// be found.
std::optional<PaletteName> ParsePaletteName(std::string_view text) {
  for (PaletteName name : kPaletteNames)
    if (text == NameOf(name)) return name;
  return std::nullopt;
}

// The four palettes are built on the first call and live until the program ends, so callers may
// keep the reference. Initialisation of local statics is thread-safe, and the objects are const
// afterwards.
const Palette& Palette::Of(PaletteName name) {
  static const Palette normal(PaletteName::Normal, kNormalTable);
  static const Palette colorBlind(PaletteName::ColorBlind, kColorBlindTable);
  static const Palette highContrast(PaletteName::HighContrast, kHighContrastTable);
  static const Palette dark(PaletteName::Dark, kDarkTable);
  switch (name) {
    case PaletteName::ColorBlind: return colorBlind;
    case PaletteName::HighContrast: return highContrast;
    case PaletteName::Dark: return dark;
    default: return normal;
  }
}

// Gives the threshold only and measures no colours; compare it with ContrastRatio for a text and
// its background.
double Palette::MinTextContrast(bool largeText) const {
  if (name_ == PaletteName::HighContrast) return largeText ? 4.5 : 7;
  return largeText ? 3 : 4.5;
}

}  // namespace wr::platform
