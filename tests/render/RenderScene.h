#pragma once
// Helpers for the display tests: objects placed by canvas rectangles, a front end on a
// hidden window with the software renderer, and reading back screenshots.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "render/FrontEnd.h"
#include "support/EngineHarness.h"

namespace wr::render::testing {

// A layout rectangle at canvas position (x, y) from the parent's top-left, w x h.
platform::RectTransform At(float x, float y, float w, float h);

platform::GameObject& AddBox(platform::GameObject& parent, const std::string& name, RectF r, platform::Color c,
                             float radius = 0);
platform::GameObject& AddLabel(platform::GameObject& parent, const std::string& name, RectF r, const std::string& text,
                               bool rtl, platform::TextAlign align, float size = 48);

// A full-canvas root object added to the engine's active scene.
platform::GameObject& AddCanvasRoot(platform::Engine& engine, const std::string& name);

std::string AssetsDir();
bool DisplayAvailable();

// A decoded screenshot.
class Image {
public:
  explicit Image(const std::string& pngPath);
  ~Image();
  bool ok() const { return surface_ != nullptr; }
  int width() const;
  int height() const;
  platform::Rgba At(int x, int y) const;
  // Pixels in the region that differ from `from` by more than `tolerance` (sum of channels).
  int CountDiffering(RectF region, platform::Rgba from, int tolerance = 60) const;
  // The bounding box of such pixels; w = 0 when there are none.
  RectF InkBox(RectF region, platform::Rgba from, int tolerance = 60) const;

private:
  SDL_Surface* surface_ = nullptr;
};

struct Window {
  wr::testing::EngineHarness h;
  std::unique_ptr<FrontEnd> fe;
  explicit Window(FrontEndOptions o = {});
  // A frame of the engine, drawn.
  void Frame(double dt = 1.0 / 60) { h.Frame(dt); }
  std::string Shot(const std::string& dir, const std::string& name);
  // Synthesized SDL mouse events at canvas points, then handled.
  void Press(float x, float y);
  void Move(float x, float y);
  void Release(float x, float y);
  void Click(float x, float y) {
    Press(x, y);
    Release(x, y);
  }
  void Key(SDL_Keycode k);
  void Type(const std::string& utf8);
  void Wheel(float x, float y, int notches);
  // A touch event of finger `id` at a canvas point (type SDL_FINGERDOWN/MOTION/UP).
  void Finger(Uint32 type, SDL_FingerID id, float x, float y);
};

}  // namespace wr::render::testing
