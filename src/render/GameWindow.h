#pragma once
// The desktop window as the program sees it, without SDL. The front end behind it is
// built into a module (wordrace-window.so beside the program) that the program loads
// only when it opens a window, so a headless run loads none of the window, sound and
// picture libraries.
//
// The frame loop with a window: PumpEvents; engine.Tick() (whose renderer calls
// RenderIfChanged); then WaitForEvents until the next frame is due (FramePacing).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "render/FrontEndOptions.h"

namespace wr::render {

class SingleInstance;

class GameWindow {
public:
  virtual ~GameWindow() = default;

  // False when the window or the fonts could not be made.
  virtual bool ok() const = 0;
  // Handles the events that arrived; false once the window was closed.
  virtual bool PumpEvents() = 0;
  // Draws the frame and shows it, but only when what it would draw differs from the frame
  // shown last (or the window lost its contents); true when it drew.
  virtual bool RenderIfChanged() = 0;
  // Writes the last frame as a 720 x 1280 PNG.
  virtual bool Screenshot(const std::string& pngPath) = 0;
  // Deep links that later starts hand over are delivered in PumpEvents.
  virtual void ListenForLinks(SingleInstance* instance) = 0;

  // Seconds between frames at the most: the display's refresh, or the scenes' target
  // frame rate when that is lower.
  virtual double FrameInterval() const = 0;
  // Seconds until the window's own drawing changes with no change in the scene: 0 while
  // a panel eases or a spinner turns, the caret's next blink, else infinity.
  virtual double SecondsUntilRedraw() const = 0;
  // Waits up to `seconds` for an event (input, the window, or FrameWake).
  virtual void WaitForEvents(double seconds) = 0;
  virtual std::uint64_t framesDrawn() const = 0;

  // The system clipboard.
  virtual bool CopyText(const std::string& text) const = 0;
  virtual std::string ClipboardText() const = 0;
};

// What the window module gives the program, found by the name below.
struct WindowModule {
  // SDL2_mixer sound for the engine's services (made before the engine and the window).
  std::unique_ptr<platform::Audio> (*makeAudio)(const std::string& assetsDir);
  std::unique_ptr<GameWindow> (*openWindow)(platform::Engine& engine, platform::LatchedInput& input,
                                            const FrontEndOptions& options);
};
inline constexpr const char* kWindowModuleFile = "wordrace-window.so";
inline constexpr const char* kWindowModuleSymbol = "wordrace_window_module";

}  // namespace wr::render
