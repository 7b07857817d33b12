#pragma once
// The palettes: an RGBA colour for every colour role, and the contrast arithmetic of
// WCAG 2 that their texts are held to.
//
//   normal         the game's light colours
//   colorblind     orange and blue for correct and included, told apart by lightness too
//   high-contrast  black, white and strong colours; texts keep 7:1 (4.5:1 when large)
//   dark           light texts on dark surfaces

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Color.h"

namespace wr::platform {

struct Rgba {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Rgba&) const = default;
};

// Relative luminance, 0 (black) to 1 (white); alpha is ignored.
double RelativeLuminance(Rgba c);
// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 (none) to 21 (black on white).
double ContrastRatio(Rgba a, Rgba b);
// `top` drawn over `bottom` by its alpha; opaque when `bottom` is.
Rgba Over(Rgba top, Rgba bottom);

// Large text by the WCAG measure (24 CSS px, or 18.66 bold). The 720-wide canvas spans a
// phone about 360 CSS px wide, so a canvas pixel is half a CSS pixel.
bool IsLargeText(float fontSize, bool bold);

enum class PaletteName { Normal, ColorBlind, HighContrast, Dark };
inline constexpr std::array<PaletteName, 4> kPaletteNames = {PaletteName::Normal, PaletteName::ColorBlind,
                                                             PaletteName::HighContrast, PaletteName::Dark};

// "normal", "colorblind", "high-contrast", "dark".
const char* NameOf(PaletteName name);
std::optional<PaletteName> ParsePaletteName(std::string_view text);

class Palette {
public:
  static const Palette& Of(PaletteName name);

  PaletteName name() const { return name_; }
  Rgba operator[](Color role) const { return colors_[static_cast<std::size_t>(role)]; }
  // The contrast every text of this palette keeps against what it is drawn on.
  double MinTextContrast(bool largeText) const;

private:
  Palette(PaletteName name, const std::array<Rgba, kColorCount>& colors) : name_(name), colors_(colors) {}

  PaletteName name_;
  std::array<Rgba, kColorCount> colors_;
};

}  // namespace wr::platform
