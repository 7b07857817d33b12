// The game's own match scene drawn in-process on the software renderer, with the match
// link over a scripted transport: the first letter's cell is drawn on the right, a
// scored row's colours sit where its codes say, and a typed letter is drawn in the frame
// of its key press. With WR_KEEP_SHOTS set, the frames are also written there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "RenderScene.h"
#include "board/MatchRig.h"
#include "platform/PersianKeyboard.h"
#include "support/TempDir.h"

namespace wr::render::testing {
namespace {

using board::testing::MatchRig;
using platform::Color;
using platform::Rgba;

int Distance(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class MatchScreen : public ::testing::Test {
protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
    FrontEndOptions o;
    o.assetsDir = AssetsDir();
    o.hidden = true;
    o.softwareRenderer = true;
    fe = std::make_unique<FrontEnd>(g.h.engine(), g.h.input(), o);
    ASSERT_TRUE(fe->ok()) << SDL_GetError();
    g.h.engine().SetRenderer([this](platform::Engine&) { fe->DrawCanvas(); });
    g.RunFor(1.5);  // past the scene's enter veil
  }
  Image Shoot(const std::string& name) {
    g.h.Frame(board::testing::kDt);
    const std::string path = dir.path().string() + "/" + name + ".png";
    EXPECT_TRUE(fe->Screenshot(path));
    if (const char* keep = std::getenv("WR_KEEP_SHOTS")) fe->Screenshot(std::string(keep) + "/" + name + ".png");
    return Image(path);
  }
  RectF CellRect(int row, int cell) const {
    return fe->CanvasRectOf(g.Row(row).WordFrames[static_cast<std::size_t>(cell)]->gameObject()).value_or(RectF{});
  }
  // The colour inside a cell's corner, clear of its letter.
  Rgba CellColour(const Image& img, int row, int cell) const {
    const RectF r = CellRect(row, cell);
    return img.At(static_cast<int>(r.x + 14), static_cast<int>(r.y + 14));
  }

  MatchRig g{0};
  std::unique_ptr<FrontEnd> fe;
  wr::testing::TempDir dir{"wr-match-screen"};
};

TEST_F(MatchScreen, CellZeroIsOnTheRightAndAScoredRowShowsItsCodesThere) {
  g.Type("بارون");
  g.board->SetWordsStatus({2, 1, 0, 1, 2});
  g.WaitForReveal();
  const Image img = Shoot("board-scored");
  ASSERT_TRUE(img.ok());
  for (int i = 0; i + 1 < 5; ++i)
    EXPECT_GT(CellRect(0, i).x, CellRect(0, i + 1).x) << "cell " << i << " right of the next";
  const platform::Palette& p = fe->palette();
  const Color expected[] = {Color::Correct, Color::Included, Color::Wrong, Color::Included, Color::Correct};
  for (int i = 0; i < 5; ++i) EXPECT_LE(Distance(CellColour(img, 0, i), p[expected[i]]), 12) << "cell " << i;
  EXPECT_LE(Distance(CellColour(img, 1, 0), p[Color::Unscored]), 12) << "the next row is not scored";
  // The first letter typed, ب, is drawn in the rightmost cell: its key is the one correct.
  const RectF right = CellRect(0, 0);
  EXPECT_GT(img.CountDiffering(right, p[Color::Correct]), 40) << "a letter on the correct cell";
}

TEST_F(MatchScreen, AKeyPressIsDrawnInTheFrameThatReadsIt) {
  Shoot("before");
  const RectF cell = CellRect(0, 0);
  g.h.input().PressKey(platform::ScancodeNamed("F").value());  // ب
  const Image img = Shoot("after-one-frame");
  EXPECT_EQ(g.CellText(0, 0), "ب");
  const Rgba inside = img.At(static_cast<int>(cell.x + 10), static_cast<int>(cell.y + cell.h / 2));
  EXPECT_GT(img.CountDiffering(cell, inside), 40) << "the letter is on screen in the same frame";
}

// Drawn as the window draws it: only what changed. A clock tick redraws the clock, a key
// press its cell and its key, and the canvas is the same as a whole redraw would make it.
class MatchScreenRedraws : public MatchScreen {
protected:
  void SetUp() override {
    MatchScreen::SetUp();
    if (IsSkipped()) return;
    g.h.engine().SetRenderer([this](platform::Engine&) {
      if (!fe->RenderIfChanged()) return;
      if (fe->lastWhole()) wholes++;
      for (const RectF& r : fe->lastRedrawn()) redrawn.push_back(r);
    });
    g.RunFor(3.0);  // every row and key at rest
    wholes = 0;
    redrawn.clear();
  }
  // The canvas as drawn so far, and as a whole redraw draws it: pixels that differ.
  int DifferFromAWholeRedraw() {
    const std::string partial = dir.path().string() + "/partial.png", whole = dir.path().string() + "/whole.png";
    EXPECT_TRUE(fe->Screenshot(partial));
    fe->DrawCanvas();
    EXPECT_TRUE(fe->Screenshot(whole));
    const Image a(partial), b(whole);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) differing += Distance(a.At(x, y), b.At(x, y)) > 12;
    return differing;
  }
  // The window's pixels as shown so far, and as showing the whole canvas anew shows them:
  // pixels that differ (a region scaled into the window must join what lies around it).
  int WindowDiffersFromAWholeShow() {
    SDL_Surface* shown = SDL_GetWindowSurface(fe->window());
    if (!shown) return -1;
    auto pixels = [&] {
      const auto* p = static_cast<const std::uint8_t*>(shown->pixels);
      return std::vector<std::uint8_t>(p, p + static_cast<std::size_t>(shown->pitch) * static_cast<std::size_t>(shown->h));
    };
    const std::vector<std::uint8_t> partial = pixels();
    fe->Render();
    const std::vector<std::uint8_t> whole = pixels();
    int differing = 0;
    for (std::size_t i = 0; i < partial.size(); ++i) differing += std::abs(partial[i] - whole[i]) > 4;
    return differing;
  }
  // Whether every region redrawn lies inside one of `allowed`.
  bool RedrawnWithin(std::initializer_list<RectF> allowed) const {
    for (const RectF& r : redrawn) {
      bool inside = false;
      for (RectF a : allowed) {
        a = {a.x - 12, a.y - 12, a.w + 24, a.h + 24};  // soft edges, and a cell that pops as it takes a letter
        inside = inside || (r.x >= a.x && r.y >= a.y && r.right() <= a.right() && r.bottom() <= a.bottom());
      }
      if (!inside) return false;
    }
    return true;
  }
  std::vector<RectF> redrawn;
  int wholes = 0;
};

TEST_F(MatchScreenRedraws, AClockTickRedrawsTheClockAndAKeyPressItsCellAndKey) {
  g.RunFor(1.0);
  ASSERT_FALSE(redrawn.empty()) << "the clock ticked";
  EXPECT_EQ(wholes, 0);
  const RectF header = fe->CanvasRectOf(*g.canvas->UI_Header_Multiplayer).value_or(RectF{});
  EXPECT_TRUE(RedrawnWithin({header})) << "nothing outside the header";
  EXPECT_EQ(WindowDiffersFromAWholeShow(), 0);
  EXPECT_EQ(DifferFromAWholeRedraw(), 0);

  redrawn.clear();
  board::KeyboardKey* key = g.Key("ب");
  ASSERT_TRUE(key);
  const RectF keyRect = fe->CanvasRectOf(key->gameObject()).value_or(RectF{});
  key->KeySelected();
  g.RunFor(0.5);  // the cell's pop and the key's press settle
  EXPECT_EQ(g.CellText(0, 0), "ب");
  EXPECT_EQ(wholes, 0);
  // The letter's cell, the next cell that now takes the cursor, the key, and the clock.
  EXPECT_TRUE(RedrawnWithin({header, CellRect(0, 0), CellRect(0, 1), keyRect}));
  EXPECT_EQ(WindowDiffersFromAWholeShow(), 0);
  EXPECT_EQ(DifferFromAWholeRedraw(), 0);
}

}  // namespace
}  // namespace wr::render::testing
