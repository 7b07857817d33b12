// The tutorial drawn in-process in every palette: the first explanation's sample cells
// are drawn in the colours the board gives a correct, a present and a wrong letter, so its
// words stay true whatever the palette; each panel, the hint panels, the board with a
// notice and both results are photographed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "RenderScene.h"
#include "board/GameHandler.h"
#include "board/KeyboardKey.h"
#include "board/UI_Keyboard.h"
#include "names/Names.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"
#include "tutorial/LocalScore.h"
#include "tutorial/TotorialsHandler.h"

namespace wr::render::testing {
namespace {

using platform::Color;
using platform::PaletteName;

constexpr double kDt = 1.0 / 20;  // frames enough for the panels' easing

class TutorialWindow {
public:
  explicit TutorialWindow(PaletteName palette) : w(Options()) {
    // As at a first start in this palette.
    w.h.engine().appearance() = platform::StoredAppearance(w.h.engine().preferences(), palette);
    scenes::SceneContext context;  // the tutorial needs no server
    context.serverAddress = "https://127.0.0.1:9/";
    context.host = "127.0.0.1:9";
    scenes::RegisterAll(w.h.engine(), context);
    Start();
  }

  void Start() {
    w.h.LoadScene(names::scene::Tutorial);
    tutorial = w.h.engine().FindComponent<tutorial::TotorialsHandler>(names::object::Canvas_Tutorial);
    ASSERT_NE(tutorial, nullptr);
  }

  void Type(const std::string& word) {
    for (const std::string& letter : tutorial::SplitLetters(word))
      for (board::KeyboardKey* key : tutorial->GameHandler->AllKeys())
        if (key->KeyWOrd == letter) key->KeySelected();
  }

  void Guess(const std::string& word) {
    Type(word);
    w.Frame();
    tutorial->GameHandler->UI_Keyboard->Button_Submitte->button->onClick();
  }

  // Closes the open explanation and lets it ease out.
  void Close() {
    tutorial->BackBtn();
    w.h.RunFor(1.1, kDt);
  }

  static render::FrontEndOptions Options() {
    render::FrontEndOptions o;
    o.animTime = std::chrono::duration<double>(scenes::kAnimTime);
    return o;
  }

  Window w;
  tutorial::TotorialsHandler* tutorial = nullptr;
};

int Diff(platform::Rgba a, platform::Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(TutorialScreens, ExplanationsAndResultsInEveryPalette) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  wr::testing::TempDir temp("wr-tutorial-screens");
  for (PaletteName palette : platform::kPaletteNames) {
    const std::string name = platform::NameOf(palette);
    SCOPED_TRACE(name);
    TutorialWindow t(palette);
    ASSERT_TRUE(t.w.fe->ok());
    auto shot = [&](const std::string& screen) {
      const std::string path = t.w.Shot(temp.path().string(), name + "-tutorial-" + screen);
      EXPECT_FALSE(path.empty()) << screen;
      return path;
    };

    t.w.h.RunFor(1.6, kDt);
    ASSERT_TRUE(t.tutorial->UI_Tutorials01->ActiveInHierarchy());
    const Image colours(shot("colours"));
    ASSERT_TRUE(colours.ok());
    const platform::Palette& p = t.w.fe->palette();
    const std::pair<const char*, Color> samples[] = {
        {"Line0/Sample", Color::Correct}, {"Line1/Sample", Color::Included}, {"Line2/Sample", Color::Wrong}};
    for (const auto& [path, role] : samples) {
      platform::GameObject* cell = t.tutorial->UI_Tutorials01->Child(std::string("Box/") + path);
      ASSERT_NE(cell, nullptr) << path;
      const auto rect = t.w.fe->CanvasRectOf(*cell);
      ASSERT_TRUE(rect) << path;
      // Beside the letter, inside the cell.
      const platform::Rgba drawn = colours.At(static_cast<int>(rect->x + 8), static_cast<int>(rect->y + rect->h / 2));
      EXPECT_LE(Diff(drawn, p[role]), 6) << path << " is not drawn in " << platform::NameOf(role);
    }

    t.Close();
    t.Guess("پرنده");
    t.w.h.RunFor(0.5, kDt);
    ASSERT_TRUE(t.tutorial->UI_Tutorials02->ActiveInHierarchy());
    shot("hints");
    t.Close();
    // A hint button: the free hint's confirmation and, from it, what a match shows a
    // player short of gold; then back to the board.
    t.tutorial->GameHandler->UI_Keyboard->Button_Ability_IncludedWords->button->onClick();
    t.w.h.RunFor(0.5, kDt);
    ASSERT_TRUE(t.tutorial->UI_Panel_ability->ActiveInHierarchy());
    shot("hint-confirm");
    t.tutorial->UI_Panel_ability->Child("Box/Button_NoCoin")->button->onClick();
    t.w.h.RunFor(0.5, kDt);
    ASSERT_TRUE(t.tutorial->UI_Panel_abilityNoCoin->ActiveInHierarchy());
    shot("hint-no-gold");
    t.Close();
    ASSERT_TRUE(t.tutorial->UI_Panel_ability->ActiveInHierarchy());
    t.Close();
    ASSERT_TRUE(t.tutorial->OpenPanelStack.empty());
    t.Guess("باران");
    t.Guess("ستاره");
    t.w.h.RunFor(0.5, kDt);
    ASSERT_TRUE(t.tutorial->UI_Tutorials03->ActiveInHierarchy());
    shot("clock");
    t.Close();
    // Four letters typed and the inactive submit tapped: the five-letter notice.
    t.Type("پنجر");
    t.w.Frame();
    t.tutorial->GameHandler->UI_Keyboard->Button_Submitte_NotActive->button->onClick();
    t.w.h.RunFor(0.2, kDt);
    ASSERT_TRUE(t.tutorial->UI_WrongWord->ActiveInHierarchy());
    shot("playing");
    t.tutorial->GameHandler->ResetRow();
    t.Guess(t.tutorial->ActiveWord());
    t.w.h.RunFor(0.5, kDt);
    ASSERT_TRUE(t.tutorial->UI_ResultWinSingleplayer->ActiveInHierarchy());
    shot("win");

    t.Start();
    t.w.h.RunFor(1.1, kDt);
    t.Close();
    for (const char* word : {"پرنده", "باران", "ستاره", "گیلاس", "مدرسه", "روباه", "انگور", "سینما", "دیوار", "زنبور"})
      t.Guess(word);
    t.w.h.RunFor(0.5, kDt);
    ASSERT_TRUE(t.tutorial->UI_ResultLoseSingleplayer->ActiveInHierarchy());
    shot("lose");
  }
}

}  // namespace
}  // namespace wr::render::testing
