#include "render/WindowImage.h"

#include <algorithm>
#include <cmath>

namespace wr::render {

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr int kCanvasW = static_cast<int>(kCanvasWidth), kCanvasH = static_cast<int>(kCanvasHeight);

// The two source pixels a window pixel's centre lies between, and its weight of the second
// in 1/256, along one axis.
struct Tap {
  int first, second, weight;
};

Tap TapOf(float at, int size) {
  at = std::clamp(at, 0.f, static_cast<float>(size - 1));
  const int first = static_cast<int>(at);
  return {first, std::min(first + 1, size - 1), static_cast<int>((at - static_cast<float>(first)) * 256)};
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int w) {
  const std::uint32_t rb =
      ((a & 0xFF00FFu) * static_cast<std::uint32_t>(256 - w) + (b & 0xFF00FFu) * static_cast<std::uint32_t>(w)) >> 8;
  const std::uint32_t g =
      (((a >> 8) & 0xFFu) * static_cast<std::uint32_t>(256 - w) + ((b >> 8) & 0xFFu) * static_cast<std::uint32_t>(w)) >>
      8;
  return kBlack | (rb & 0xFF00FFu) | ((g & 0xFFu) << 8);
}

}  // namespace

SDL_Rect WindowImage::WindowPixelsOf(const RectF& r) const {
  const int x0 = std::max(0, static_cast<int>(std::floor(left_ + scale_ * r.x)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(top_ + scale_ * r.y)) - 1);
  const int x1 = std::min(width_, static_cast<int>(std::ceil(left_ + scale_ * r.right())) + 1);
  const int y1 = std::min(height_, static_cast<int>(std::ceil(top_ + scale_ * r.bottom())) + 1);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void WindowImage::Scale(SDL_Texture* canvas, SDL_Surface& shown, const SDL_Rect& area) {
  if (area.w <= 0 || area.h <= 0) return;
  // The canvas pixels the area samples.
  const float inv = 1 / scale_;
  auto sourceOf = [&](int windowPixel, float origin) {
    return (static_cast<float>(windowPixel) + 0.5f - origin) * inv - 0.5f;
  };
  const int sx0 = std::clamp(static_cast<int>(std::floor(sourceOf(area.x, left_))), 0, kCanvasW - 1);
  const int sy0 = std::clamp(static_cast<int>(std::floor(sourceOf(area.y, top_))), 0, kCanvasH - 1);
  const int sx1 = std::clamp(static_cast<int>(std::ceil(sourceOf(area.x + area.w - 1, left_))) + 1, sx0 + 1, kCanvasW);
  const int sy1 = std::clamp(static_cast<int>(std::ceil(sourceOf(area.y + area.h - 1, top_))) + 1, sy0 + 1, kCanvasH);
  const SDL_Rect source{sx0, sy0, sx1 - sx0, sy1 - sy0};
  from_.resize(static_cast<std::size_t>(source.w) * static_cast<std::size_t>(source.h));
  SDL_SetRenderTarget(renderer_, canvas);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const bool read = SDL_RenderReadPixels(renderer_, &source, SDL_PIXELFORMAT_ARGB8888, from_.data(),
                                         source.w * static_cast<int>(sizeof(std::uint32_t))) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  if (!read) return;

  const float shownRight = left_ + scale_ * kCanvasWidth, shownBottom = top_ + scale_ * kCanvasHeight;
  std::vector<Tap> columns(static_cast<std::size_t>(area.w));
  for (int x = 0; x < area.w; ++x) columns[static_cast<std::size_t>(x)] = TapOf(sourceOf(area.x + x, left_), kCanvasW);
  auto pixel = [&](int x, int y) {
    return from_[static_cast<std::size_t>(y - sy0) * static_cast<std::size_t>(source.w) +
                 static_cast<std::size_t>(x - sx0)];
  };
  for (int y = 0; y < area.h; ++y) {
    const float wy = static_cast<float>(area.y + y) + 0.5f;
    auto* out =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(shown.pixels) +
                                         static_cast<std::size_t>(area.y + y) * static_cast<std::size_t>(shown.pitch)) +
        area.x;
    const Tap row = TapOf(sourceOf(area.y + y, top_), kCanvasH);
    for (int x = 0; x < area.w; ++x) {
      const float wx = static_cast<float>(area.x + x) + 0.5f;
      if (wx < left_ || wx >= shownRight || wy < top_ || wy >= shownBottom) {  // the bars beside the canvas
        out[x] = kBlack;
        continue;
      }
      const Tap& col = columns[static_cast<std::size_t>(x)];
      const std::uint32_t upper = Mix(pixel(col.first, row.first), pixel(col.second, row.first), col.weight);
      const std::uint32_t lower = Mix(pixel(col.first, row.second), pixel(col.second, row.second), col.weight);
      out[x] = Mix(upper, lower, row.weight);
    }
  }
}

bool WindowImage::Show(SDL_Texture* canvas, const std::vector<RectF>& regions, bool whole) {
  SDL_Surface* shown = SDL_GetWindowSurface(window_);  // the renderer's own, made anew after a resize
  if (!shown || shown->w <= 0 || shown->h <= 0) return false;
  const Uint32 format = shown->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
  if (shown->w != width_ || shown->h != height_) {
    width_ = shown->w;
    height_ = shown->h;
    scale_ = std::min(width_ / kCanvasWidth, height_ / kCanvasHeight);
    left_ = (width_ - kCanvasWidth * scale_) / 2;
    top_ = (height_ - kCanvasHeight * scale_) / 2;
    whole = true;
  }
  areas_.clear();
  if (whole) {
    areas_.push_back({0, 0, width_, height_});
  } else {
    for (const RectF& r : regions) areas_.push_back(WindowPixelsOf(r));
  }
  const bool locked = SDL_MUSTLOCK(shown) && SDL_LockSurface(shown) == 0;
  for (const SDL_Rect& area : areas_) Scale(canvas, *shown, area);
  if (locked) SDL_UnlockSurface(shown);
  if (whole)
    SDL_UpdateWindowSurface(window_);
  else if (!areas_.empty())
    SDL_UpdateWindowSurfaceRects(window_, areas_.data(), static_cast<int>(areas_.size()));
  return true;
}

}  // namespace wr::render
