// The game's own match scene drawn in-process on the software renderer, with the match
// link over a scripted transport: the first letter's cell is drawn on the right, a
// scored row's colours sit where its codes say, and a typed letter is drawn in the frame
// of its key press. With WR_KEEP_SHOTS set, the frames are also written there.

#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
}  // namespace wr::render::testing
