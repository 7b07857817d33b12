// Median time to draw one main-menu-like frame on the 720 x 1280 canvas with SDL's
// software renderer, every text already cached. Needs an X display (Xvfb is fine).

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "names/Names.h"
#include "render/FrontEnd.h"
#include "render/TextRenderer.h"
#include "scenes/Scenes.h"
#include "support/CanvasObjects.h"
#include "support/EngineHarness.h"

using namespace wr;
using platform::Color;
using platform::GameObject;
using platform::TextAlign;

namespace {

// A right-to-left label in a colour, bold or not.
GameObject& Label(GameObject& parent, const std::string& name, platform::RectF r, const std::string& text, float size,
                  Color c, bool bold = false, TextAlign align = TextAlign::Center) {
  GameObject& o = testing::AddLabel(parent, name, r, text, true, align, size);
  // AddLabel takes neither colour nor weight, so both are set on the text it has just attached.
  o.text->color = c;
  o.text->bold = bold;
  return o;
}

// Header with avatar, name, level and gold; three league cards; a news strip; the bottom
// bar with five buttons.
void BuildMenu(platform::Engine& engine) {
  GameObject& canvas = testing::AddCanvasRoot(engine, "Canvas_MainMenu");
  const Color white = Color::Panel, ink = Color::Text, blue = Color::Header, light = Color::LightText;
  testing::AddBox(canvas, "Background", {0, 0, 720, 1280}, Color::Background);
  GameObject& header = testing::AddBox(canvas, "UI_Header", {0, 0, 720, 150}, blue);
  testing::AddBox(header, "Avatar", {560, 20, 120, 120}, Color::Picture, 60).image->picture = "avatar_7";
  Label(header, "RtlText_PlayerName", {250, 25, 290, 60}, "بازیکن مهمان", 36, light, true, TextAlign::Right);
  Label(header, "Level", {250, 85, 290, 50}, "سطح 12", 28, light, false, TextAlign::Right);
  GameObject& coins = testing::AddBox(header, "Coins", {30, 45, 190, 60}, Color::Card, 30);
  // Child rectangles are relative to their parent: this one leaves 10 px at each side and 5 px
  // above and below inside the 190 x 60 box.
  Label(coins, "TextCoinNumber", {10, 5, 170, 50}, "1250", 32, ink, true);
  const char* leagues[] = {"لیگ برنزی", "لیگ نقره‌ای", "لیگ طلایی"};
  const Color tints[] = {Color::Bronze, Color::Silver, Color::GoldColor};
  for (int i = 0; i < 3; ++i) {
    // The 200 px cards start 230 px apart, at y = 190, 420 and 650. The last ends at 850, which
    // leaves 40 px before the news strip at 890.
    GameObject& card =
        testing::AddBox(canvas, "League" + std::to_string(i), {40, 190.f + i * 230, 640, 200}, white, 28);
    card.button = platform::ButtonWidget{};
    testing::AddBox(card, "Badge", {470, 30, 140, 140}, tints[i], 70);
    Label(card, "RtlText_Name", {120, 25, 330, 70}, leagues[i], 40, ink, true, TextAlign::Right);
    Label(card, "RtlText_Fee", {120, 100, 330, 50}, "ورودی: " + std::to_string(100 * (i + 1)) + " سکه", 28, ink, false,
          TextAlign::Right);
    GameObject& bar = testing::AddBox(card, "Xp", {30, 160, 410, 16}, tints[i], 8);
    bar.image->fill = platform::FillMethod::Horizontal;
    // The bars are 30, 50 and 70 percent full, so partly filled boxes of three different widths
    // (123, 205 and 287 of 410 px) are part of the measured drawing.
    bar.image->fillAmount = 0.3f + 0.2f * i;
  }
  GameObject& news = testing::AddBox(canvas, "News", {40, 890, 640, 150}, Color::Card, 20);
  Label(news, "RtlText_News", {20, 10, 600, 130}, "خبر تازه: مسابقه هفتگی از امروز آغاز شد و جایزه بزرگ منتظر شماست",
        28, ink, false, TextAlign::Right);
  GameObject& bottom = testing::AddBox(canvas, "BottomBar", {0, 1120, 720, 160}, white);
  const char* tabs[] = {"فروشگاه", "رتبه‌ها", "بازی", "تاریخچه", "تنظیمات"};
  for (int i = 0; i < 5; ++i) {
    // Five 136 px tabs at a step of 142 start at x = 8 and leave 6 px gaps. The last runs from 576
    // to 712, so the right margin is 8 px too. Changing the number of tabs means changing the step
    // or the width.
    GameObject& b = testing::AddBox(bottom, std::string("Tab") + std::to_string(i), {8.f + i * 142, 12, 136, 136},
                                    i == 2 ? blue : Color::Card, 24);
    b.button = platform::ButtonWidget{};
    testing::AddBox(b, "Icon", {43, 18, 50, 50}, i == 2 ? white : blue, 25);
    Label(b, "RtlText_Tab", {0, 80, 136, 44}, tabs[i], 24, i == 2 ? light : ink);
  }
}

// Sorts its own copy, so the caller's samples keep their order. With an even count it returns the
// upper of the two middle values: for 400 samples, index 200. The vector must not be empty, which
// the minimum of 10 frames in main ensures.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, so such an argument ends up as 10 frames, not the
  // default 400.
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "bench_render_menu needs a display: run it through tests/render/with-xvfb.sh\n");
    return 2;
  }
  testing::EngineHarness h;
  render::FrontEndOptions o;
  o.assetsDir = WR_ASSETS_DIR;
  o.hidden = true;
  o.softwareRenderer = true;
  // Built from the harness's engine and input, so it is declared after the harness and destroyed
  // before it.
  render::FrontEnd fe(h.engine(), h.input(), o);
  if (!fe.ok()) {
    std::fprintf(stderr, "front end failed: %s\n", SDL_GetError());
    return 1;
  }
  // Arguments go by position: a frame count must precede this flag, and any other word here keeps
  // the built menu, which is how to reach the screenshot path in third place without the game's
  // scene.
  const bool real = argc > 2 && std::string(argv[2]) == "--game-menu";
  if (real) {
    // The game's own main-menu scene, its panels closed, with no server behind it.
    scenes::SceneContext context;
    context.serverAddress = "https://127.0.0.1:9/";
    context.host = "127.0.0.1:9";
    scenes::RegisterAll(h.engine(), context);
    h.LoadScene(names::scene::MainMenu);
    for (int i = 0; i < 180; ++i) h.Frame();  // past the scene's enter animation
  } else {
    BuildMenu(h.engine());
  }
  h.Frame();
  for (int i = 0; i < 20; ++i) fe.DrawCanvas();  // texts, discs and the avatar made once
  // SDL may queue draw commands; flushing here keeps warm-up work out of the first timed frame.
  SDL_RenderFlush(fe.renderer());
  const auto blocks = fe.text().blocksMade();

  std::vector<double> draw, full;
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    fe.DrawCanvas();
    // The flush makes the software renderer do the queued drawing before t1 is read. Without it
    // that work could slip into the Render interval and the draw time would look too short.
    SDL_RenderFlush(fe.renderer());
    auto t1 = std::chrono::steady_clock::now();
    fe.Render();
    auto t2 = std::chrono::steady_clock::now();
    draw.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    full.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  std::printf("scene: %s; renderer: %s, canvas 720x1280, %d frames\n", real ? "the game's MainMenu" : "menu-like",
              fe.rendererName(), frames);
  // Saved after the loop, so writing the picture is in none of the samples.
  if (argc > 3) fe.Screenshot(argv[3]);
  // The goal is only printed: a slower median still exits with 0.
  std::printf("median draw of one main-menu frame (texts cached): %.3f ms (goal <= 4 ms)\n", Median(draw));
  std::printf("median draw + present to the 450x800 window:       %.3f ms\n", Median(full));
  // A count of 0 confirms that the timed frames used cached texts; anything higher means layout
  // work may be included in the medians.
  std::printf("text blocks laid out while timing: %llu\n",
              static_cast<unsigned long long>(fe.text().blocksMade() - blocks));
  return 0;
}
