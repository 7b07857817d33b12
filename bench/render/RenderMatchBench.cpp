// The game's own online match scene on the 720 x 1280 canvas with SDL's software
// renderer: the median time to draw one frame with ten rows in play (nine scored and one
// being typed), the keyboard coloured and both players' mini rows in the header; and
// the time from a physical key press to the frame that shows its letter, with the
// number of frames in between. Needs an X display (Xvfb is fine).

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/MatchRig.h"
#include "platform/PersianKeyboard.h"
#include "render/FrontEnd.h"
#include "render/TextRenderer.h"

using namespace wr;
using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Nine scored rows, a tenth being typed, and the rival's rows in the header.
void PlayNineRows(board::testing::MatchRig& g) {
  const char* words[] = {"پرنده", "مدرسه", "آسمان", "پاییز", "باران", "شیرین", "شکلات", "انگور", "گیلاس"};
  const std::vector<int> scores[] = {{0, 1, 0, 0, 0}, {0, 0, 1, 0, 2}, {1, 2, 0, 0, 0},
                                     {0, 0, 0, 1, 0}, {0, 2, 1, 0, 0}, {2, 0, 0, 0, 1},
                                     {0, 0, 1, 1, 0}, {1, 0, 0, 2, 0}, {0, 0, 0, 0, 1}};
  for (int r = 0; r < 9; ++r) {
    g.Type(words[r]);
    g.board->SetWordsStatus(scores[r]);
    g.header->SetOwnRow(scores[r]);
    g.header->SetRivalRow(scores[(r + 4) % 9]);
  }
  g.Type("ستا");
  g.RunFor(3.0);  // every row turned, every key coloured, the scroll settled
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    std::fprintf(stderr, "bench_render_match needs a display: run it through tests/render/with-xvfb.sh\n");
    return 2;
  }
  board::testing::MatchRig g(0);
  render::FrontEndOptions o;
  o.assetsDir = WR_ASSETS_DIR;
  o.hidden = true;
  o.softwareRenderer = true;
  render::FrontEnd fe(g.h.engine(), g.h.input(), o);
  if (!fe.ok()) {
    std::fprintf(stderr, "front end failed: %s\n", SDL_GetError());
    return 1;
  }
  g.h.engine().SetRenderer([&fe](platform::Engine&) { fe.DrawCanvas(); });
  g.RunFor(1.5);  // past the scene's enter veil
  PlayNineRows(g);
  for (int i = 0; i < 20; ++i) fe.DrawCanvas();  // texts laid out once
  SDL_RenderFlush(fe.renderer());
  const auto blocks = fe.text().blocksMade();

  std::vector<double> draw;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = Clock::now();
    fe.DrawCanvas();
    SDL_RenderFlush(fe.renderer());
    draw.push_back(Ms(t0, Clock::now()));
  }
  std::printf("scene: the game's Multiplayer, ten rows in play; renderer: %s, canvas 720x1280, %d frames\n",
              fe.rendererName(), frames);
  if (argc > 2) fe.Screenshot(argv[2]);
  std::printf("median draw of one match frame (texts cached): %.3f ms (goal <= 4 ms)\n", Median(draw));
  std::printf("text blocks laid out while timing: %llu\n",
              static_cast<unsigned long long>(fe.text().blocksMade() - blocks));

  // A key press: the frame after it reads the key and draws the letter.
  const int code = platform::ScancodeNamed("I").value();  // ه
  std::vector<double> press;
  int framesToLetter = 0;
  for (int i = 0; i < 50; ++i) {
    const auto t0 = Clock::now();
    g.h.input().PressKey(code);
    int n = 0;
    while (g.CellText(9, 3).empty() && n < 10) {
      g.h.Frame(board::testing::kDt);  // input, the board, then the drawing
      ++n;
    }
    SDL_RenderFlush(fe.renderer());
    press.push_back(Ms(t0, Clock::now()));
    framesToLetter = std::max(framesToLetter, n);
    g.h.input().PressKey(platform::scancode::Backspace);
    g.h.Frame(board::testing::kDt);
  }
  std::printf("key press to its letter drawn: %d frame(s) at most, median %.3f ms\n", framesToLetter, Median(press));

  // As the window draws: only what changed, then the whole canvas shown.
  g.h.engine().SetRenderer([&fe](platform::Engine&) { fe.RenderIfChanged(); });
  g.RunFor(2.0);
  std::vector<double> still, tick, key;
  for (int i = 0; i < 200; ++i) {
    const auto t0 = Clock::now();
    g.h.Frame(0);  // nothing moves
    still.push_back(Ms(t0, Clock::now()));
  }
  for (int i = 0; i < 30; ++i) {
    const auto t0 = Clock::now();
    g.h.Frame(1.0);  // a second passes: the clock ticks
    SDL_RenderFlush(fe.renderer());
    tick.push_back(Ms(t0, Clock::now()));
  }
  for (int i = 0; i < 30; ++i) {
    g.h.input().PressKey(code);
    const auto t0 = Clock::now();
    g.h.Frame(board::testing::kDt);  // reads the key, draws the letter
    SDL_RenderFlush(fe.renderer());
    key.push_back(Ms(t0, Clock::now()));
    g.RunFor(0.5);
    g.h.input().PressKey(platform::scancode::Backspace);
    g.RunFor(0.5);
  }
  std::printf("drawn as the window draws (what changed, then all shown): a still frame %.3f ms, a clock tick %.3f ms, "
              "the frame of a key press %.3f ms (medians)\n",
              Median(still), Median(tick), Median(key));
  return 0;
}
