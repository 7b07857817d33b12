#include "render/TextRenderer.h"

#include <algorithm>

#include "platform/Log.h"
#include "render/BidiText.h"

namespace wr::render {

namespace {
constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 256;
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontDir)
    : renderer_(renderer), fontDir_(std::move(fontDir)) {
  if (TTF_Init() != 0) {
    platform::Log::Error(std::string("TTF_Init: ") + TTF_GetError());
    return;
  }
  ttf_ = LibrarySession(TTF_Quit);
  // Opening both weights here brings out a missing font file at start, and the opened fonts stay
  // cached for later use.
  ok_ = Font(36, false) != nullptr && Font(36, true) != nullptr;
}

TextRenderer::~TextRenderer() = default;

TTF_Font* TextRenderer::Font(int size, bool bold) {
  size = std::clamp(size, kMinFontSize, kMaxFontSize);
  // Size and weight share one number: 36 regular is 72 and 36 bold is 73. Clamping comes first, so
  // sizes 300 and 256 give the same entry.
  const int key = size * 2 + (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  const std::string path = fontDir_ + (bold ? "/Vazirmatn-Bold.ttf" : "/Vazirmatn-Regular.ttf");
  FontPtr font(TTF_OpenFont(path.c_str(), size));
  if (!font) platform::Log::Error("cannot open the font " + path + ": " + TTF_GetError());
  // A failure is stored as null too, so a missing file is tried and logged once per size and
  // weight.
  return (fonts_[key] = std::move(font)).get();
}

// Direction and script are settings of the font, which is shared through the cache, so they are
// set before each measurement. Render sets them the same way; otherwise the widths would not match
// what is drawn.
int TextRenderer::RunWidth(TTF_Font* font, const std::string& utf8, bool rtl, bool arabic) {
  TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, arabic ? "Arab" : "Latn");
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextRenderer::LineWidth(TTF_Font* font, std::u32string_view line, bool baseRtl) {
  int w = 0;
  for (auto& run : VisualRuns(line, baseRtl)) w += RunWidth(font, run.utf8, run.rightToLeft, run.arabicScript);
  return w;
}

int TextRenderer::MeasureLine(std::string_view text, int size, bool bold, bool rightToLeft) {
  TTF_Font* font = Font(size, bold);
  return font ? LineWidth(font, DecodeUtf8(text), rightToLeft) : 0;
}

std::vector<TextRenderer::Line> TextRenderer::Wrap(TTF_Font* font, const std::u32string& text, bool baseRtl,
                                                   int boxWidth) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find(U'\n', start);
    std::u32string para = text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
    if (!para.empty() && para.back() == U'\r') para.pop_back();
    const int whole = LineWidth(font, para, baseRtl);
    if (boxWidth <= 0 || whole <= boxWidth) {
      lines.push_back({std::move(para), whole});
    } else {
      // Greedy at spaces, in logical order; each line is reordered on its own later.
      Line line{{}, 0};
      std::size_t i = 0;
      while (i <= para.size()) {
        std::size_t sp = para.find(U' ', i);
        if (sp == std::u32string::npos) sp = para.size();
        std::u32string word = para.substr(i, sp - i);
        std::u32string candidate = line.text.empty() ? word : line.text + U' ' + word;
        const int width = LineWidth(font, candidate, baseRtl);
        if (!line.text.empty() && width > boxWidth) {
          lines.push_back(std::move(line));
          line = {word, LineWidth(font, word, baseRtl)};
        } else {
          line = {std::move(candidate), width};
        }
        i = sp + 1;
      }
      lines.push_back(std::move(line));
    }
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  return lines;
}

TextBlock TextRenderer::Render(const std::vector<Line>& lines, TTF_Font* font, const TextStyle& style) {
  struct Piece {
    SurfacePtr surface;
    int x;
  };
  std::vector<std::vector<Piece>> rendered(lines.size());
  std::vector<int> widths(lines.size(), 0);
  const SDL_Color ink{style.color.r, style.color.g, style.color.b, 255};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (auto& run : VisualRuns(lines[i].text, style.rightToLeft)) {
      TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
      TTF_SetFontScriptName(font, run.arabicScript ? "Arab" : "Latn");
      SurfacePtr s(TTF_RenderUTF8_Blended(font, run.utf8.c_str(), ink));
      if (!s) continue;
      const int w = s->w;
      rendered[i].push_back({std::move(s), widths[i]});
      widths[i] += w;
    }
  }
  TextBlock block;
  const int lineSkip = TTF_FontLineSkip(font), fontHeight = TTF_FontHeight(font);
  block.width = lines.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
  block.height = lines.empty() ? 0 : static_cast<int>(lines.size() - 1) * lineSkip + fontHeight;
  if (block.width > 0 && block.height > 0) {
    SurfacePtr all(SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (all) {
      // Transparent ink underneath keeps the glyph edges in the ink's colour when blended.
      SDL_FillRect(all.get(), nullptr, SDL_MapRGBA(all->format, ink.r, ink.g, ink.b, 0));
      for (std::size_t i = 0; i < lines.size(); ++i) {
        int offset = 0;
        if (style.align == platform::TextAlign::Center) offset = (block.width - widths[i]) / 2;
        if (style.align == platform::TextAlign::Right) offset = block.width - widths[i];
        for (auto& p : rendered[i]) {
          SDL_SetSurfaceBlendMode(p.surface.get(), SDL_BLENDMODE_BLEND);
          SDL_Rect dst{offset + p.x, static_cast<int>(i) * lineSkip, p.surface->w, p.surface->h};
          SDL_BlitSurface(p.surface.get(), nullptr, all.get(), &dst);
        }
      }
      block.texture.reset(SDL_CreateTextureFromSurface(renderer_, all.get()));
      if (block.texture) SDL_SetTextureBlendMode(block.texture.get(), SDL_BLENDMODE_BLEND);
    }
  }
  return block;
}

const TextBlock& TextRenderer::Layout(const std::string& text, const TextStyle& style, int boxWidth, int boxHeight) {
  std::string key;
  key.reserve(text.size() + 32);
  key.append(text).push_back('\x1f');
  key.append(std::to_string(style.size)).push_back(style.bold ? 'b' : 'r');
  key.push_back(style.rightToLeft ? 'R' : 'L');
  key.push_back(static_cast<char>('0' + static_cast<int>(style.align)));
  for (std::uint8_t c : {style.color.r, style.color.g, style.color.b}) key.push_back(static_cast<char>(c));
  key.append(std::to_string(boxWidth)).push_back('x');
  key.append(std::to_string(boxHeight));
  auto it = blocks_.find(key);
  if (it != blocks_.end()) {
    it->second.lastUsed = frame_;
    return it->second;
  }
  ++made_;
  TextBlock block;
  const std::u32string decoded = DecodeUtf8(text);
  int size = std::clamp(style.size, kMinFontSize, kMaxFontSize);
  const int smallest = std::max(kMinFontSize, size / 2);
  TTF_Font* font = nullptr;
  std::vector<Line> lines;
  // Shrink until the text fits the box, down to half its size.
  while (true) {
    font = Font(size, style.bold);
    if (!font) break;
    lines = Wrap(font, decoded, style.rightToLeft, boxWidth);
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const int height = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
    const bool fits =
        (boxWidth <= 0 || widest <= boxWidth) && (boxHeight <= 0 || height <= boxHeight || lines.size() == 1);
    if (fits || size <= smallest) break;
    size = std::max(smallest, size * 9 / 10);
  }
  if (font && !decoded.empty()) block = Render(lines, font, style);
  block.lastUsed = frame_;
  return blocks_.emplace(std::move(key), std::move(block)).first->second;
}

// Sweeps every 120 frames, when at least 64 blocks are held. A block last used at frame 59 can go
// at frame 360, while one last used at frame 60 stays until 480. A reference returned by Layout
// must not be kept past this call, which may erase its block.
void TextRenderer::EndFrame() {
  ++frame_;
  if (frame_ % 120 != 0 || blocks_.size() < 64) return;
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    if (frame_ - it->second.lastUsed > 300) {
      it = blocks_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace wr::render
