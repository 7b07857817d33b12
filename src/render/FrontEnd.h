#pragma once
// The desktop front end: an SDL2 window in portrait showing a 720 x 1280 canvas scaled to
// fit and letterboxed. Each frame draws the active objects of the active scene, then the
// surviving objects, in tree and sibling order; SDL events become button clicks, scroll
// drags, text entry, the back key, the pointer release and the keys the board reads.
//
// Use: engine.SetRenderer([&](platform::Engine&) { frontEnd.RenderIfChanged(); }); then
// loop { if (!frontEnd.PumpEvents()) break; engine.Tick(); frontEnd.WaitForEvents(...) }.
// The canvas keeps what was drawn. Each frame signs what every visible object would draw
// (its place, look and text, the pointer's press, the focus and caret) and redraws only
// the regions of the objects whose signature or place changed, or that came or went: a
// clock's tick redraws the clock, a key press its cell and key, a still screen nothing.
// The whole canvas is drawn anew when that is simpler (the first frame, a new palette, a
// panel fading as one, objects that changed their order, most of the screen changing).
// Whatever was redrawn, the window shows the whole canvas.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Palette.h"
#include "render/FrontEndOptions.h"
#include "render/GameWindow.h"
#include "render/Layout.h"
#include "render/SdlHandles.h"

namespace wr::render {

class Painter;
class TextRenderer;
class WindowImage;
class SingleInstance;
struct TextBlock;

class FrontEnd final : public GameWindow {
public:
  FrontEnd(platform::Engine& engine, platform::LatchedInput& input, FrontEndOptions options);
  ~FrontEnd() override;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  bool ok() const override { return ok_; }

  // Handles the SDL events that arrived, and the deep links of the instance socket;
  // false once the window was closed.
  bool PumpEvents() override;
  // Draws the whole frame and shows it in the window.
  void Render();
  bool RenderIfChanged() override;
  // Draws the whole frame on the canvas only (what Render shows).
  void DrawCanvas();
  // The regions RenderIfChanged redrew last, in canvas pixels (empty: none, or the whole
  // canvas when `lastWhole`).
  const std::vector<RectF>& lastRedrawn() const { return lastRedrawn_; }
  bool lastWhole() const { return lastWhole_; }
  bool Screenshot(const std::string& pngPath) override;

  // SDL2_mixer sound for the engine's services (made before the engine and this window).
  static std::unique_ptr<platform::Audio> MakeAudio(const std::string& assetsDir);
  std::unique_ptr<platform::Audio> MakeAudio() const { return MakeAudio(options_.assetsDir); }

  // The palette every colour role is drawn in: the engine's appearance's, taken up at
  // the next frame when it changes. SetPalette changes the appearance's at once.
  const platform::Palette& palette() const { return *palette_; }
  void SetPalette(platform::PaletteName name);
  // The display's refresh interval, or the scenes' target's when that is longer (a
  // target of 300 on a 60 Hz display gives 1/60).
  double FrameInterval() const override;
  double SecondsUntilRedraw() const override;
  void WaitForEvents(double seconds) override;
  std::uint64_t framesDrawn() const override { return framesDrawn_; }
  bool CopyText(const std::string& text) const override;
  std::string ClipboardText() const override;
  // Deep links that later starts hand over are delivered to the engine in PumpEvents.
  void ListenForLinks(SingleInstance* instance) override { links_ = instance; }

  // The canvas rectangle an object is drawn in (after animations), if it is drawn.
  std::optional<RectF> CanvasRectOf(const platform::GameObject& object) const;
  // The topmost object that takes the pointer at a canvas point, and the button it
  // belongs to (nullptr when none).
  platform::GameObject* ButtonAt(float x, float y) const;
  // Window point (in SDL window coordinates) that shows the canvas point.
  void CanvasToWindow(float cx, float cy, int& wx, int& wy) const;
  void WindowToCanvas(float wx, float wy, float& cx, float& cy) const;

  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  TextRenderer& text() { return *text_; }
  platform::GameObject* focusedInput() const;
  const char* rendererName() const;

private:
  using Node = platform::ScreenNode;

  void DrawNode(platform::GameObject& o, const Node& n);
  // Takes up the palette of the engine's appearance.
  void FollowAppearance();
  // One drawn object as the last frame drew it: a signature of everything its drawing
  // depends on, where it drew (canvas pixels, clipped), and its place in the drawing order.
  struct Drawn {
    const platform::GameObject* object = nullptr;
    std::uint64_t look = 0;
    RectF area;
    const TextBlock* text = nullptr;  // its laid-out text, kept while it is shown
  };
  // What changed since the last frame: the regions to redraw, or all of it; sets nextRedraw_
  // and keeps this frame's objects for the next.
  struct Damage {
    bool whole = false;
    std::vector<RectF> regions;
  };
  Damage FindDamage();
  long DrawnBefore(const platform::GameObject* o, std::size_t& cursor);
  // The signature of one object's drawing where the walk places it, inside `clip`.
  std::uint64_t LookOf(const platform::GameObject& o, const Node& n, const RectF& clip) const;
  // The canvas pixels one object's drawing may touch (before clipping), and its text.
  RectF AreaOf(const platform::GameObject& o, const Node& n, const TextBlock*& text);
  // Redraws what lies in one region of the canvas, over the background.
  void DrawRegion(const RectF& region);
  // Shows the canvas in the window; `whole` when all of it changed.
  void Present(bool whole);
  bool PressedLook(const platform::GameObject& o) const;
  bool CaretOn() const;
  void DrawImage(platform::GameObject& o, const Node& n, const RectF& screen);
  void DrawSlider(const platform::GameObject& o, const Node& n, const RectF& screen);
  // The text an object draws, in the style and ink it is drawn in.
  struct ShownText {
    platform::TextWidget style;
    std::string content;
    platform::Rgba ink;
    bool caret = false;
  };
  std::optional<ShownText> TextToDraw(const platform::GameObject& o) const;
  // Where a text lands on the canvas, with its laid-out block.
  struct PlacedText {
    const TextBlock* block = nullptr;
    RectF screen;
    RectF caret;  // empty without one
  };
  PlacedText PlaceText(const ShownText& text, const Node& n);
  void DrawText(const ShownText& text, const Node& n);
  // False when no layer could be made.
  bool BeginGroup();
  void EndGroup(float alpha);
  std::optional<Node> Locate(const platform::GameObject* target) const { return walk_.Locate(target); }
  platform::PointerHit HitTest(float x, float y) const { return walk_.HitAt(x, y); }
  bool ScrollBy(platform::GameObject* scroll, float dx, float dy);

  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp(float x, float y);
  void Focus(platform::GameObject* input);
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleText(const char* utf8);
  void UpdateTextInput();

  platform::Engine& engine_;
  platform::LatchedInput& input_;
  FrontEndOptions options_;
  const platform::Palette* palette_;
  platform::ScreenWalk walk_;
  bool ok_ = false;
  bool closed_ = false;
  bool minimized_ = false;
  LibrarySession video_;  // SDL's video and events and SDL_image, ended after the window
  WindowPtr window_;
  RendererPtr renderer_;
  TexturePtr canvas_;
  std::vector<TexturePtr> groups_;  // one canvas-sized layer per depth of fading groups, made as needed
  std::size_t groupDepth_ = 0;
  std::unique_ptr<Painter> painter_;  // its textures go before the renderer
  std::unique_ptr<TextRenderer> text_;
  std::unique_ptr<WindowImage> windowImage_;  // with the software renderer
  SingleInstance* links_ = nullptr;
  bool drawnOnce_ = false;
  int keepAwake_ = -1;
  std::vector<Drawn> drawn_;  // the objects the canvas shows, in drawing order
  std::vector<Drawn> seen_;   // this frame's, being gathered
  static constexpr std::uint32_t kNoIndex = ~std::uint32_t{0};
  std::vector<std::uint32_t> drawnIndex_;  // drawn_ by object, made when the order differs
  std::vector<char> matched_;              // the entries of drawn_ this frame met again
  const platform::Palette* drawnPalette_ = nullptr;
  std::vector<RectF> lastRedrawn_;
  bool lastWhole_ = false;
  bool windowStale_ = true;  // the window lost its contents (exposed, resized, reset)
  double nextRedraw_ = 0;
  // A wheel that scrolled is a swipe: when it rests, the finger counts as lifted (the
  // league cards snap on that). Real seconds; negative while no wheel turns.
  double wheelRestsAt_ = -1;
  std::uint64_t framesDrawn_ = 0;
  // FrameWake pushes one event of this type; the flag keeps it to one waiting at a time.
  std::uint32_t wakeEvent_ = 0;
  std::shared_ptr<std::atomic<bool>> wakePending_ = std::make_shared<std::atomic<bool>>(false);

  // Pointer state. The objects are only compared, or found again in the live tree
  // before use: a press may outlive the object it began on.
  bool pointerDown_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  float pressX_ = 0, pressY_ = 0, lastX_ = 0, lastY_ = 0;
  float mouseX_ = 0, mouseY_ = 0;
  platform::GameObject* pressedButton_ = nullptr;
  bool overPressed_ = false;
  platform::GameObject* dragScroll_ = nullptr;
  bool dragging_ = false;
  platform::GameObject* focused_ = nullptr;
  bool textInput_ = false;  // the system's text input is on
};

}  // namespace wr::render
