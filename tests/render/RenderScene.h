#pragma once
// Helpers for the display tests: a front end on a hidden window with the software
// renderer, synthesized input, and reading back screenshots; objects are placed with the
// shared canvas helpers.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "render/FrontEnd.h"
#include "render/SdlHandles.h"
#include "support/CanvasObjects.h"
#include "support/EngineHarness.h"

namespace wr::render::testing {

using wr::testing::AddBox;
using wr::testing::AddCanvasRoot;
using wr::testing::AddLabel;
using wr::testing::At;

std::string AssetsDir();
bool DisplayAvailable();

// A decoded screenshot.
class Image {
public:
  explicit Image(const std::string& pngPath);
  bool ok() const { return surface_ != nullptr; }
  int width() const;
  int height() const;
  platform::Rgba At(int x, int y) const;
  // Pixels in the region that differ from `from` by more than `tolerance` (sum of channels).
  int CountDiffering(RectF region, platform::Rgba from, int tolerance = 60) const;
  // The bounding box of such pixels; w = 0 when there are none.
  RectF InkBox(RectF region, platform::Rgba from, int tolerance = 60) const;

private:
  SurfacePtr surface_;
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
