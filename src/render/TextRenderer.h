#pragma once
// Text drawn with SDL2_ttf: HarfBuzz shapes each run (Arabic script right to left for
// Persian), FriBidi orders the runs of mixed lines, lines wrap at spaces inside the box
// and shrink when they do not fit. Every laid-out block is kept as one texture in its
// colour, so an unchanged text costs one lookup and one plain blended copy per frame.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Palette.h"
#include "platform/Widgets.h"
#include "render/SdlHandles.h"

namespace wr::render {

struct TextStyle {
  int size = 36;
  platform::Rgba color;  // baked in (alpha is applied when drawn)
  bool bold = false;
  bool rightToLeft = false;
  platform::TextAlign align = platform::TextAlign::Center;
};

struct TextBlock {
  TexturePtr texture;  // null for an empty text
  int width = 0, height = 0;
  mutable std::uint64_t lastUsed = 0;
};

class TextRenderer {
public:
  // Opens Vazirmatn-Regular.ttf and Vazirmatn-Bold.ttf from `fontDir`.
  TextRenderer(SDL_Renderer* renderer, std::string fontDir);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool ok() const { return ok_; }
  // Width in pixels of one shaped line, no wrapping.
  int MeasureLine(std::string_view text, int size, bool bold, bool rightToLeft);
  // The block for `text` in a box of boxWidth x boxHeight (0: unbounded).
  const TextBlock& Layout(const std::string& text, const TextStyle& style, int boxWidth, int boxHeight);
  // Keeps a block laid out as if it were drawn this frame (a text the canvas still shows).
  void Keep(const TextBlock& block) const { block.lastUsed = frame_; }
  // Marks a frame; old blocks nobody drew or kept lately are released.
  void EndFrame();

  std::size_t cachedBlocks() const { return blocks_.size(); }
  std::uint64_t blocksMade() const { return made_; }

private:
  TTF_Font* Font(int size, bool bold);
  int RunWidth(TTF_Font* font, const std::string& utf8, bool rtl, bool arabic);
  int LineWidth(TTF_Font* font, std::u32string_view line, bool baseRtl);
  // A line of wrapped text with its width, measured once: shaping a run costs more than
  // anything else in a layout.
  struct Line {
    std::u32string text;
    int width;
  };
  std::vector<Line> Wrap(TTF_Font* font, const std::u32string& text, bool baseRtl, int boxWidth);
  TextBlock Render(const std::vector<Line>& lines, TTF_Font* font, const TextStyle& style);

  SDL_Renderer* renderer_;
  std::string fontDir_;
  bool ok_ = false;
  LibrarySession ttf_;            // ends after the fonts are closed
  std::map<int, FontPtr> fonts_;  // key: size * 2 + bold; null when it cannot be opened
  std::unordered_map<std::string, TextBlock> blocks_;
  std::uint64_t frame_ = 0, made_ = 0;
};

}  // namespace wr::render
