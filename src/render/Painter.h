#pragma once
// Drawing primitives on the canvas: filled and rounded rectangles, discs, pictures from
// files or made here (procedural avatars), partial fills (horizontal, vertical, radial),
// and a clip stack for scroll views.

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Palette.h"
#include "render/Layout.h"
#include "render/SdlHandles.h"

namespace wr::render {

struct Picture {
  TexturePtr texture;
  int width = 0, height = 0;
};

// A picture id may name a file: letters, digits, '_', '-' and '.', never "..".
bool IsSafePictureId(const std::string& id);

// Built-in pictures for the ids screens use when no file provides them: "logo" (rows of
// scored tiles), "spinner" (an open ring), "coin", "badge", "back" (an arrow),
// "sound_on", "sound_off", "mark_corner" (the right-place score mark), "settings" (a
// gear). White where a tint should colour them, the logo's tiles in the palette's score
// colours. Null for other ids.
SurfacePtr MakeBuiltinArt(const std::string& id, int size, const platform::Palette& palette);

class Painter {
public:
  Painter(SDL_Renderer* renderer, std::string assetsDir, const platform::Palette& palette);
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // The palette of the pictures drawn in its colours.
  void SetPalette(const platform::Palette& palette);

  // A colour multiplied by an opacity.
  static platform::Rgba Fade(platform::Rgba c, float alpha);

  void FillRect(const RectF& r, platform::Rgba c);
  // A rectangle with rounded corners (radius in canvas pixels), anti-aliased.
  void FillRounded(const RectF& r, float radius, platform::Rgba c);
  // A part of a shape: a pie from the top, clockwise, for `amount` of a full turn.
  void FillRadial(const RectF& r, float amount, bool ellipse, platform::Rgba c, const Picture* picture);
  void DrawPicture(const Picture& p, const RectF& r, platform::Rgba tint);
  void DrawTexture(SDL_Texture* t, const RectF& r, platform::Rgba tint, double angleDegrees = 0);

  // The picture for an id: assets avatars/<id>.png or art/<id>.png, else the procedural
  // avatar for "avatar_N", else none (null texture).
  const Picture& PictureFor(const std::string& id);

  // Clipping: push intersects with the current clip.
  void PushClip(const RectF& r);
  void PopClip();
  const RectF& clip() const { return clips_.back(); }
  // Sets the clip again after the render target changed (a new target starts unclipped).
  void ApplyClip();

private:
  static constexpr std::size_t kMaxDiscs = 512;  // discs in their colours; then white ones, tinted
  static constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

  struct DiscTexture {
    SDL_Texture* texture;
    bool inColour;  // false: a white disc, to be tinted
  };
  DiscTexture Disc(int radius, platform::Rgba c);
  Picture FromSurface(SDL_Surface& s) const;

  SDL_Renderer* renderer_;
  std::string assetsDir_;
  const platform::Palette* palette_;
  std::map<std::pair<int, std::uint32_t>, TexturePtr> discs_;  // by radius and colour; null when it cannot be made
  std::map<std::string, Picture> pictures_;
  std::vector<RectF> clips_;
};

}  // namespace wr::render
