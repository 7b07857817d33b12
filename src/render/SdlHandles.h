#pragma once
// Owners of SDL, SDL_ttf and SDL_mixer handles, each freed once when its owner goes, and
// of a library or subsystem started for an owner's lifetime. A texture, font or clip must
// go before what made it, so its owner is declared after that one's (members are
// destroyed in reverse order).

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <utility>

namespace wr::render {

struct SdlRelease {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlRelease>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlRelease>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlRelease>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlRelease>;
using FontPtr = std::unique_ptr<TTF_Font, SdlRelease>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlRelease>;

// A library or subsystem that was started: `stop` runs once, when the session ends. An
// empty session (nothing started) stops nothing.
class LibrarySession {
public:
  LibrarySession() = default;
  explicit LibrarySession(std::function<void()> stop) : stop_(std::move(stop)) {}
  ~LibrarySession() { End(); }
  LibrarySession(LibrarySession&& other) noexcept : stop_(std::exchange(other.stop_, {})) {}
  LibrarySession& operator=(LibrarySession&& other) noexcept {
    if (this != &other) {
      End();
      stop_ = std::exchange(other.stop_, {});
    }
    return *this;
  }

  explicit operator bool() const { return static_cast<bool>(stop_); }

private:
  void End() {
    if (auto stop = std::exchange(stop_, {})) stop();
  }
  std::function<void()> stop_;
};

}  // namespace wr::render
