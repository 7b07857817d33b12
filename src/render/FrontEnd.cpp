#include "render/FrontEnd.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/FrameWake.h"
#include "platform/Log.h"
#include "render/Painter.h"
#include "render/SdlAudio.h"
#include "render/SingleInstance.h"
#include "render/TextRenderer.h"
#include "render/WindowImage.h"

namespace wr::render {

namespace {

constexpr int kAssumedRefreshRate = 60;  // when the display does not tell

// Whether the renderer is OpenGL drawn by the processor (Mesa's llvmpipe or softpipe, as
// on a display with no graphics card): it spreads every frame over many threads and costs
// several times what SDL's own software renderer does for the same pixels.
bool GlOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  const std::string_view gl = name ? reinterpret_cast<const char*>(name) : "";
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl.find(soft) != std::string_view::npos) return true;
  return false;
}

}  // namespace

FrontEnd::FrontEnd(platform::Engine& engine, platform::LatchedInput& input, FrontEndOptions options)
    : engine_(engine),
      input_(input),
      options_(std::move(options)),
      palette_(&platform::Palette::Of(engine.appearance().palette)),
      walk_(engine, options_.animTime.count()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    platform::Log::Error(std::string("SDL video: ") + SDL_GetError());
    return;
  }
  IMG_Init(IMG_INIT_PNG);
  video_ = LibrarySession([] {
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  });
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // A software renderer writes straight to the window's own pixels, not through GL.
  if (options_.softwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options_.windowWidth, options_.windowHeight, flags));
  if (!window_) {
    platform::Log::Error(std::string("SDL window: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(window_.get(), 180, 320);
  if (SurfacePtr icon = MakeBuiltinArt("logo", 64, *palette_)) SDL_SetWindowIcon(window_.get(), icon.get());
  if (!options_.softwareRenderer)
    renderer_.reset(SDL_CreateRenderer(
        window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  if (renderer_ && GlOnTheProcessor(renderer_.get())) {
    platform::Log::Debug("OpenGL is drawn by the processor here: SDL's software renderer instead");
    renderer_.reset();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!renderer_)
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  if (!renderer_) {
    platform::Log::Error(std::string("SDL renderer: ") + SDL_GetError());
    return;
  }
  canvas_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)));
  if (!canvas_) {
    platform::Log::Error(std::string("SDL canvas: ") + SDL_GetError());
    return;
  }
  SDL_SetTextureScaleMode(canvas_.get(), SDL_ScaleModeLinear);
  if (std::string_view(rendererName()) == "software")
    windowImage_ = std::make_unique<WindowImage>(renderer_.get(), window_.get());
  painter_ = std::make_unique<Painter>(renderer_.get(), options_.assetsDir, *palette_);
  text_ = std::make_unique<TextRenderer>(renderer_.get(), options_.assetsDir + "/fonts");
  SDL_StopTextInput();  // on only while a text field has the focus or the board takes letters
  ok_ = text_->ok();
  // Work from other threads wakes WaitForEvents with an event of our own, one at a time.
  wakeEvent_ = SDL_RegisterEvents(1);
  if (wakeEvent_ != static_cast<std::uint32_t>(-1)) {
    platform::FrameWake::Set([type = wakeEvent_, pending = wakePending_] {
      if (pending->exchange(true)) return;
      SDL_Event e{};
      e.type = type;
      SDL_PushEvent(&e);
    });
  }
}

// The members go in reverse order: text and pictures, canvas, renderer, window, and last
// the video subsystem.
FrontEnd::~FrontEnd() {
  platform::FrameWake::Set(
      nullptr);  // before SDL goes: no thread may push an event then  if (keepAwake_ == 1) SDL_EnableScreenSaver();
}

std::unique_ptr<platform::Audio> FrontEnd::MakeAudio(const std::string& assetsDir) {
  return std::make_unique<SdlAudio>(assetsDir + "/sounds");
}

void FrontEnd::SetPalette(platform::PaletteName name) {
  engine_.appearance().palette = name;
  FollowAppearance();
}

void FrontEnd::FollowAppearance() {
  const platform::PaletteName name = engine_.appearance().palette;
  if (palette_->name() == name) return;
  palette_ = &platform::Palette::Of(name);
  if (painter_) painter_->SetPalette(*palette_);
}

const char* FrontEnd::rendererName() const {
  SDL_RendererInfo info;
  return renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0 ? info.name : "none";
}

bool FrontEnd::CopyText(const std::string& text) const {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  platform::Log::Warn(std::string("cannot copy to the clipboard: ") + SDL_GetError());
  return false;
}

std::string FrontEnd::ClipboardText() const {
  // The buffer belongs to the caller and must go back through SDL_free, which accepts null.
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

// Seconds between frames: the game's target, but no faster than the display. On a 60 Hz display a
// target of 30 gives 1/30, a target of 120 gives 1/60, and a target of zero or less follows the
// display.
double FrontEnd::FrameInterval() const {
  const int target = engine_.screen().targetFrameRate;
  SDL_DisplayMode mode{};
  const int refresh = window_ && SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0
                          ? mode.refresh_rate
                          : kAssumedRefreshRate;
  return 1.0 / (target > 0 ? std::min(target, refresh) : refresh);
}

void FrontEnd::Render() {
  if (!ok_) return;
  DrawCanvas();
  Present(true);
}

void FrontEnd::Present(bool whole) {
  const bool awake = engine_.screen().keepAwake;
  if (keepAwake_ != static_cast<int>(awake)) {
    awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    keepAwake_ = awake;
  }
  if (windowImage_ && windowImage_->Show(canvas_.get(), lastRedrawn_, whole)) return;
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
  const float s = std::min(ow / kCanvasWidth, oh / kCanvasHeight);
  const SDL_FRect dst{(ow - kCanvasWidth * s) / 2, (oh - kCanvasHeight * s) / 2, kCanvasWidth * s, kCanvasHeight * s};
  SDL_RenderCopyF(renderer_.get(), canvas_.get(), nullptr, &dst);
  SDL_RenderPresent(renderer_.get());
}

bool FrontEnd::RenderIfChanged() {
  if (!ok_) return false;
  Damage damage = FindDamage();
  damage.whole = damage.whole || !drawnOnce_;
  if (!damage.whole && damage.regions.empty() && !windowStale_) return false;
  if (damage.whole) {
    DrawCanvas();
  } else {
    for (const RectF& region : damage.regions) DrawRegion(region);
    if (focused_ && !Locate(focused_)) Focus(nullptr);
    text_->EndFrame();
  }
  lastWhole_ = damage.whole;
  lastRedrawn_ = std::move(damage.regions);
  Present(lastWhole_ || windowStale_);
  windowStale_ = false;
  ++framesDrawn_;
  return true;
}

double FrontEnd::SecondsUntilRedraw() const {
  constexpr double kLinkPoll = 0.05;  // a link on the instance socket that is not whole yet
  double due = links_ && links_->HasPending() ? std::min(nextRedraw_, kLinkPoll) : nextRedraw_;
  // A wheel that turned rests a moment later: the loop wakes then to say so.
  if (wheelRestsAt_ >= 0) due = std::min(due, std::max(0.0, wheelRestsAt_ - engine_.time().realTime));
  return due;
}

void FrontEnd::WaitForEvents(double seconds) {
  // Written as a negation so that NaN returns at once, like zero and negative times.
  if (!ok_ || !(seconds > 0)) return;
  // The cap turns an infinite wait into an hour, which fits an int of milliseconds. Rounding up
  // keeps a wait of under a millisecond from becoming zero.
  const double ms = std::ceil(std::min(seconds, 3600.0) * 1000);
  // With a null pointer the event stays in the queue for PumpEvents.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
}

// Saves the canvas at its own size, whatever the window's size, without the bars. It shows the
// last frame drawn, not changes made since.
bool FrontEnd::Screenshot(const std::string& pngPath) {
  if (!ok_) return false;
  if (!drawnOnce_) DrawCanvas();
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), 32,
                                              SDL_PIXELFORMAT_ARGB8888));
  if (!s) return false;
  SDL_SetRenderTarget(renderer_.get(), canvas_.get());
  const bool read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  bool saved = false;
  if (read) {
    for (int y = 0; y < s->h; ++y) {
      // The pitch counts bytes and may include padding, so the row address is worked out in bytes
      // before the cast to pixels.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) row[x] |= 0xFF000000u;  // the canvas is opaque
    }
    saved = IMG_SavePNG(s.get(), pngPath.c_str()) == 0;
    if (!saved) platform::Log::Warn("cannot write the screenshot " + pngPath + ": " + IMG_GetError());
  }
  return saved;
}

}  // namespace wr::render
