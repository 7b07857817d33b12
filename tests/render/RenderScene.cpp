/*
 * Drives a hidden front end the way a user would and reads the result back as pixels. Window
 * builds the front end on the harness's engine and registers it as the renderer, so an engine
 * frame also draws. Input goes in as canvas points, is converted to window coordinates, pushed on
 * SDL's event queue and handled by PumpEvents before the call returns. Shot saves the picture, and
 * Image decodes it for pixel checks.
 */
#include "RenderScene.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace wr::render::testing {

using platform::Color;
using platform::GameObject;
using platform::Rgba;

// Without WR_SOURCE_DIR the tests have to run from the source root.
std::string AssetsDir() {
  const char* src = std::getenv("WR_SOURCE_DIR");
  return std::string(src ? src : ".") + "/assets";
}

// Only the presence of the variables counts: WR_NO_XVFB turns the display tests off even when set
// to an empty value.
bool DisplayAvailable() { return !std::getenv("WR_NO_XVFB") && std::getenv("DISPLAY"); }

// Converting to ARGB8888 gives every picture the one layout that At decodes. If loading fails,
// surface_ stays null, so ok() is false and the size is 0 by 0.
Image::Image(const std::string& pngPath) {
  if (SurfacePtr s{IMG_Load(pngPath.c_str())})
    surface_.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

int Image::width() const { return surface_ ? surface_->w : 0; }
int Image::height() const { return surface_ ? surface_->h : 0; }

// Needs a loaded image and a point inside it; neither is checked. The pitch is in bytes and may
// include padding, so the row is found before the cast to 32-bit pixels. A pixel 0x80FF4000 yields
// r 255, g 64, b 0, a 128.
Rgba Image::At(int x, int y) const {
  const auto* row =
      reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
  const std::uint32_t p = row[x];
  return Rgba{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
              static_cast<std::uint8_t>(p >> 24)};
}

namespace {
// Alpha is ignored, so the result runs from 0 to 765.
int Diff(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
}  // namespace

// The region is clipped to the image and its right and bottom edges are exclusive. An image that
// failed to load counts 0, because its width and height are 0.
int Image::CountDiffering(RectF region, Rgba from, int tolerance) const {
  int n = 0;
  const int x0 = std::max(0, static_cast<int>(region.x)), y0 = std::max(0, static_cast<int>(region.y));
  const int x1 = std::min(width(), static_cast<int>(region.right())),
            y1 = std::min(height(), static_cast<int>(region.bottom()));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Diff(At(x, y), from) > tolerance) ++n;
  return n;
}

RectF Image::InkBox(RectF region, Rgba from, int tolerance) const {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  const int x0 = std::max(0, static_cast<int>(region.x)), y0 = std::max(0, static_cast<int>(region.y));
  const int x1 = std::min(width(), static_cast<int>(region.right())),
            y1 = std::min(height(), static_cast<int>(region.bottom()));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Diff(At(x, y), from) > tolerance) {
        // The extremes are inclusive, hence the + 1 in the result: ink from column 10 to 14 is 5
        // wide.
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  if (maxX < 0) return {};
  return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
          static_cast<float>(maxY - minY + 1)};
}

// These three options override whatever the caller passed. The renderer callback captures this, so
// a Window must stay at its address while the engine can draw.
Window::Window(FrontEndOptions o) {
  o.assetsDir = AssetsDir();
  o.hidden = true;
  o.softwareRenderer = true;
  fe = std::make_unique<FrontEnd>(h.engine(), h.input(), o);
  h.engine().SetRenderer([this](platform::Engine&) { fe->Render(); });
}

std::string Window::Shot(const std::string& dir, const std::string& name) {
  const std::string path = dir + "/" + name + ".png";
  return fe->Screenshot(path) ? path : std::string();
}

namespace {
// Only queues the event; the caller pumps. SDL_Event is a union, so the type decides which member
// is filled, and SDL copies the event when it is pushed.
void PushButton(FrontEnd& fe, Uint32 type, float x, float y) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  int wx = 0, wy = 0;
  fe.CanvasToWindow(x, y, wx, wy);
  if (type == SDL_MOUSEMOTION) {
    e.motion.type = type;
    e.motion.windowID = SDL_GetWindowID(fe.window());
    e.motion.x = wx;
    e.motion.y = wy;
    // Motion is reported with the left button held, so moves between Press and Release read as a
    // drag.
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.type = type;
    e.button.windowID = SDL_GetWindowID(fe.window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = wx;
    e.button.y = wy;
  }
  SDL_PushEvent(&e);
}
}  // namespace

// The motion comes first so that the pointer is already at the point when the button goes down.
void Window::Press(float x, float y) {
  PushButton(*fe, SDL_MOUSEMOTION, x, y);
  PushButton(*fe, SDL_MOUSEBUTTONDOWN, x, y);
  fe->PumpEvents();
}

void Window::Move(float x, float y) {
  PushButton(*fe, SDL_MOUSEMOTION, x, y);
  fe->PumpEvents();
}

void Window::Release(float x, float y) {
  PushButton(*fe, SDL_MOUSEMOTION, x, y);
  PushButton(*fe, SDL_MOUSEBUTTONUP, x, y);
  fe->PumpEvents();
}

void Window::Key(SDL_Keycode k) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.key.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(fe->window());
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = k;
  SDL_PushEvent(&e);
  fe->PumpEvents();
}

// One event holds a fixed buffer: longer text is cut, and the zeroed last byte keeps it
// terminated.
void Window::Type(const std::string& utf8) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.text.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(fe->window());
  std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
  SDL_PushEvent(&e);
  fe->PumpEvents();
}

// SDL gives touch positions as fractions of the window: x 360 in a window 720 wide becomes 0.5.
// The sizes start at 1 so the division is defined even if SDL does not fill them in.
void Window::Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  int wx = 0, wy = 0, ww = 1, wh = 1;
  fe->CanvasToWindow(x, y, wx, wy);
  SDL_GetWindowSize(fe->window(), &ww, &wh);
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.tfinger.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = static_cast<float>(wx) / static_cast<float>(ww);
  e.tfinger.y = static_cast<float>(wy) / static_cast<float>(wh);
  e.tfinger.pressure = 1;
  e.tfinger.windowID = SDL_GetWindowID(fe->window());
  SDL_PushEvent(&e);
  fe->PumpEvents();
}

void Window::Wheel(float x, float y, int notches) {
  // The wheel event is given no position here, so the pointer is first moved over the target.
  PushButton(*fe, SDL_MOUSEMOTION, x, y);
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.wheel.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(fe->window());
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
  fe->PumpEvents();
}

}  // namespace wr::render::testing
