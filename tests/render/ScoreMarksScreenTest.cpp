// The score marks seen as a player without colour sees them: the online match scene with
// a scored row is drawn in every palette, the picture is turned grey, and each scored
// cell, key and mini row is read by its shape alone. With the marks on, a letter in the
// right place reads as a corner, a letter elsewhere as a dot and a letter not in the word
// as nothing; with them off the grey picture tells none of them apart. With
// WR_KEEP_SHOTS set, the frames are also written there.

#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderScene.h"
#include "board/MatchRig.h"
#include "scenes/ScoreMarkBuilder.h"
#include "support/TempDir.h"

namespace wr::render::testing {
namespace {

using board::testing::MatchRig;
using platform::PaletteName;

// What a player reads in a grey picture.
enum class Shape { None, Corner, Dot, Unclear };

std::string NameOf(Shape s) {
  switch (s) {
    case Shape::None: return "none";
    case Shape::Corner: return "corner";
    case Shape::Dot: return "dot";
    default: return "unclear";
  }
}

Shape ShapeFor(int code) { return code == 2 ? Shape::Corner : code == 1 ? Shape::Dot : Shape::None; }

int Grey(platform::Rgba c) { return (2126 * c.r + 7152 * c.g + 722 * c.b) / 10000; }

// Reads the shape of a look drawn at `r` from grey levels only: ink is what differs from
// the look's own grey (taken from a spot no mark covers) by a third of the grey range.
// Probes: near the top-left corner and partway along the corner's top leg; the dot's
// centre and the corner of its box, which a round dot leaves clear.
Shape ReadShape(const Image& img, const RectF& r, const scenes::MarkShape& m) {
  auto grey = [&](float x, float y) { return Grey(img.At(static_cast<int>(r.x + x), static_cast<int>(r.y + y))); };
  const float dotLeft = m.dotCentred ? (r.w - m.dot) / 2 : r.w - m.inset - m.dot;
  const float dotTop = m.dotCentred ? (r.h - m.dot) / 2 : r.h - m.inset - m.dot;
  const int body = m.dotCentred ? grey(r.w - 2, r.h - 2.5f) : grey(r.w - 12, r.h * 0.3f);
  auto ink = [&](float x, float y) { return std::abs(grey(x, y) - body) > 85; };
  const bool corner = ink(m.inset + 1.5f, m.inset + 1.5f);
  const bool leg = ink(m.inset + m.corner * 0.5f, m.inset + 1);
  const bool dot = ink(dotLeft + m.dot / 2, dotTop + m.dot / 2);
  const bool dotBox = ink(dotLeft + 0.5f, dotTop + 0.5f);
  if (corner && leg && !dot) return Shape::Corner;
  if (dot && !dotBox && !corner && !leg) return Shape::Dot;
  if (!corner && !leg && !dot) return Shape::None;
  return Shape::Unclear;
}

class ScoreMarksScreen {
public:
  ScoreMarksScreen(PaletteName palette, bool marks) : g(0, false) {
    platform::Appearance& a = g.h.engine().appearance();
    a.palette = palette;
    a.scoreMarks = marks;
    g.Enter(names::scene::Multiplayer);
    FrontEndOptions o;
    o.assetsDir = AssetsDir();
    o.hidden = true;
    o.softwareRenderer = true;
    fe = std::make_unique<FrontEnd>(g.h.engine(), g.h.input(), o);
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
  RectF RectOf(const platform::GameObject& o) const { return fe->CanvasRectOf(o).value_or(RectF{}); }

  MatchRig g;
  std::unique_ptr<FrontEnd> fe;
  wr::testing::TempDir dir{"wr-score-marks"};
};

// Five different letters, so that each key takes exactly its position's score.
constexpr char kGuess[] = "بارون";
const std::vector<int> kCodes = {2, 1, 0, 1, 2};
const std::vector<int> kRivalCodes = {0, 2, 1, 0, 0};

TEST(ScoreMarksScreen, EveryLookReadsByItsShapeInGreyInEveryPalette) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  for (PaletteName palette : platform::kPaletteNames) {
    for (bool marks : {true, false}) {
      const std::string name = std::string(platform::NameOf(palette)) + (marks ? "-marks" : "-no-marks");
      SCOPED_TRACE(name);
      ScoreMarksScreen s(palette, marks);
      ASSERT_TRUE(s.fe->ok()) << SDL_GetError();
      MatchRig& g = s.g;
      g.Type(kGuess);
      std::vector<board::KeyboardKey*> keys;
      for (const std::string& letter : board::testing::Letters(kGuess)) keys.push_back(g.Key(letter));
      g.board->SetWordsStatus(kCodes);
      g.header->SetOwnRow(kCodes);
      g.header->SetRivalRow(kRivalCodes);
      g.WaitForReveal();
      g.RunFor(0.3);  // the keys' pops settle
      const Image img = s.Shoot("score-marks-" + name);
      ASSERT_TRUE(img.ok());

      // Without the marks every look reads as nothing: the grey picture alone cannot tell.
      auto expect = [&](int code) { return marks ? ShapeFor(code) : Shape::None; };
      for (int i = 0; i < 5; ++i) {
        const int code = kCodes[static_cast<std::size_t>(i)];
        const Shape cell =
            ReadShape(img, s.RectOf(g.Row(0).WordFrames[static_cast<std::size_t>(i)]->gameObject()), scenes::kCellMark);
        EXPECT_EQ(NameOf(cell), NameOf(expect(code))) << "cell " << i;
        const Shape key = ReadShape(img, s.RectOf(keys[static_cast<std::size_t>(i)]->gameObject()), scenes::kKeyMark);
        EXPECT_EQ(NameOf(key), NameOf(expect(code))) << "key " << i;
      }
      const std::pair<platform::GameObject*, const std::vector<int>*> lists[] = {{g.header->OwnList, &kCodes},
                                                                                 {g.header->RivalList, &kRivalCodes}};
      for (const auto& [list, codes] : lists) {
        ASSERT_EQ(board::testing::LiveRows(list), 1) << list->name();
        const platform::GameObject& row = *list->children().front();
        for (int i = 0; i < 5; ++i) {
          const Shape mini = ReadShape(img, s.RectOf(*row.Child("Mark" + std::to_string(i))), scenes::MiniRowMark(14));
          EXPECT_EQ(NameOf(mini), NameOf(expect((*codes)[static_cast<std::size_t>(i)])))
              << list->name() << " mark " << i;
        }
      }
    }
  }
}

// A cell's mark comes with the cell's turn, a key's once the row has turned.
TEST(ScoreMarksScreen, MarksAppearWithTheRowsReveal) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  ScoreMarksScreen s(PaletteName::HighContrast, true);
  MatchRig& g = s.g;
  g.Type(kGuess);
  board::KeyboardKey* first = g.Key("ب");
  g.board->SetWordsStatus(kCodes);
  g.RunFor(board::WordElement::kFlipSeconds);  // the first cell has turned, the last not yet
  const Image img = s.Shoot("score-marks-mid-reveal");
  auto cell = [&](int i) { return s.RectOf(g.Row(0).WordFrames[static_cast<std::size_t>(i)]->gameObject()); };
  EXPECT_EQ(NameOf(ReadShape(img, cell(0), scenes::kCellMark)), "corner");
  EXPECT_EQ(NameOf(ReadShape(img, cell(4), scenes::kCellMark)), "none") << "not turned yet";
  EXPECT_EQ(NameOf(ReadShape(img, s.RectOf(first->gameObject()), scenes::kKeyMark)), "none")
      << "the key waits for the whole row";
}

}  // namespace
}  // namespace wr::render::testing
