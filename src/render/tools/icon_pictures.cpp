// Writes the game's icon in the desktop's standard sizes, FOLDER/<N>x<N>/apps/wordrace.png:
// the logo's rows of scored tiles on a dark rounded square, the same pixels on every run.
//
//   wr_icon_pictures FOLDER SIZE...

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Palette.h"
#include "render/Painter.h"

namespace {

using wr::render::SurfacePtr;

// Coverage of a pixel centre by a rounded square inset by `inset`, anti-aliased over a pixel.
float RoundedSquare(float x, float y, float size, float inset, float radius) {
  const float half = size / 2 - inset;
  const float qx = std::fabs(x - size / 2) - (half - radius), qy = std::fabs(y - size / 2) - (half - radius);
  const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
  return std::clamp(0.5f - outside, 0.f, 1.f);
}

SurfacePtr MakeIcon(int size) {
  SurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!icon) return nullptr;
  const wr::platform::Palette& palette = wr::platform::Palette::Of(wr::platform::PaletteName::Normal);
  const float s = static_cast<float>(size);
  // Small icons keep less margin, so that the tiles stay a few pixels wide.
  const float inset = size <= 32 ? 0.f : s / 32;
  auto* px = static_cast<std::uint32_t*>(icon->pixels);
  const int stride = icon->pitch / 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float a = RoundedSquare(x + 0.5f, y + 0.5f, s, inset, s * 0.2f);
      // A deep blue, a little lighter at the top.
      const float t = (y + 0.5f) / s;
      const auto r = static_cast<std::uint32_t>(34 - 12 * t), g = static_cast<std::uint32_t>(48 - 16 * t),
                 b = static_cast<std::uint32_t>(78 - 22 * t);
      const auto alpha = static_cast<std::uint32_t>(std::lround(a * 255));
      px[y * stride + x] = (alpha << 24) | (r << 16) | (g << 8) | b;
    }
  }
  const int logoSize = static_cast<int>(std::lround(s * (size <= 32 ? 0.98f : 0.86f)));
  SurfacePtr logo = wr::render::MakeBuiltinArt("logo", logoSize, palette);
  if (!logo) return nullptr;
  SDL_SetSurfaceBlendMode(logo.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect at{(size - logoSize) / 2, (size - logoSize) / 2, logoSize, logoSize};
  if (SDL_BlitSurface(logo.get(), nullptr, icon.get(), &at) != 0) return nullptr;
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: wr_icon_pictures FOLDER SIZE...\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "wr_icon_pictures: a SIZE is 16 to 1024, not %s\n", argv[i]);
      return 2;
    }
    const std::string edge = std::to_string(size);
    const std::filesystem::path dir = folder / (edge + "x" + edge) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / "wordrace.png").string();
    const SurfacePtr icon = MakeIcon(size);
    if (!icon || IMG_SavePNG(icon.get(), path.c_str()) != 0) {
      std::fprintf(stderr, "wr_icon_pictures: cannot write %s: %s\n", path.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
