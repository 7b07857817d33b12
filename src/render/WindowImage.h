#pragma once
// The canvas shown in the window with SDL's software renderer, whose drawing surface is
// the window's own: a frame that redrew a few regions of the canvas scales only those into
// it and sends the window only those rectangles. (A graphics card scales and shows the
// whole canvas for next to nothing; the processor does not.) Scaled by bilinear sampling,
// the same for a region as for the whole, so a region scaled again joins its surroundings
// without a seam. The window's pixels must be 32-bit XRGB; for any other format it falls
// back to SDL's scaled copy of the whole canvas.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "render/Layout.h"
#include "render/SdlHandles.h"

namespace wr::render {

class WindowImage {
public:
  WindowImage(SDL_Renderer* renderer, SDL_Window* window) : renderer_(renderer), window_(window) {}

  // Shows `canvas` in the window: scaled anew in `regions` (canvas pixels), or all of it
  // when `whole` or the window's size changed. False when the window's pixels are of
  // another format: the caller shows the canvas its own way.
  bool Show(SDL_Texture* canvas, const std::vector<RectF>& regions, bool whole);

private:
  // Scales the canvas into the window pixels of `area` (black outside the canvas).
  void Scale(SDL_Texture* canvas, SDL_Surface& shown, const SDL_Rect& area);
  // The window pixels that show the canvas region `r`, a pixel more on each side.
  SDL_Rect WindowPixelsOf(const RectF& r) const;

  SDL_Renderer* renderer_;
  SDL_Window* window_;
  int width_ = 0, height_ = 0;
  float scale_ = 1, left_ = 0, top_ = 0;  // canvas point p shows at (left_ + scale_ * p.x, top_ + scale_ * p.y)
  std::vector<std::uint32_t> from_;
  std::vector<SDL_Rect> areas_;
};

}  // namespace wr::render
