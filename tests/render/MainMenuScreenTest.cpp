// The game's own main-menu scene drawn in-process: its header's Persian labels join
// their letters and end at their right margins, a dialog dims the menu it covers, and the
// busy spinner leaves a dialog's text readable.

#include <gtest/gtest.h>

#include "RenderScene.h"
#include "menu/MainMenuHandler.h"
#include "names/Names.h"
#include "render/BidiText.h"
#include "render/TextRenderer.h"
#include "scenes/Scenes.h"
#include "support/PlatformPrinters.h"
#include "support/TempDir.h"

namespace wr::render::testing {
namespace {

using platform::Rgba;

TEST(MainMenuScreen, HeaderLabelsAreShapedAndEndAtTheirRightMargins) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  Window w;
  ASSERT_TRUE(w.fe->ok());
  scenes::SceneContext context;  // no server behind it: the header is filled by hand
  context.serverAddress = "https://127.0.0.1:9/";
  context.host = "127.0.0.1:9";
  scenes::RegisterAll(w.h.engine(), context);
  w.h.LoadScene(names::scene::MainMenu);
  w.h.RunFor(3);  // past the enter animation
  auto& e = w.h.engine();
  const std::string header = "Canvas_MainMenu/SafeArea/UI_Header/";
  platform::GameObject* name = e.FindPath(header + "PlayerName");
  platform::GameObject* level = e.FindPath(header + "RtlText_Level");
  ASSERT_TRUE(name && name->text && level && level->text);
  name->text->text = "بستنی";  // five letters that join on both sides
  w.Frame();
  wr::testing::TempDir dir("wr-menu");
  const Image img(w.Shot(dir.path().string(), "menu"));
  ASSERT_TRUE(img.ok());
  EXPECT_EQ(img.width(), 720);

  TextRenderer& t = w.fe->text();
  for (auto* label : {name, level}) {
    SCOPED_TRACE(label->name());
    ASSERT_TRUE(label->text->rightToLeft);
    const auto rect = w.fe->CanvasRectOf(*label);
    ASSERT_TRUE(rect);
    // The label's own background is the header's colour under its middle-left corner.
    const Rgba back = img.At(static_cast<int>(rect->x) + 1, static_cast<int>(rect->y) + 1);
    const RectF ink = img.InkBox(*rect, back);
    ASSERT_GT(ink.w, 0) << "nothing drawn";
    if (label->text->align == platform::TextAlign::Right) { EXPECT_NEAR(ink.right(), rect->right(), 8); }
    const int size = static_cast<int>(label->text->fontSize);
    const std::u32string letters = DecodeUtf8(label->text->text);
    int isolated = 0;
    for (char32_t c : letters) isolated += t.MeasureLine(EncodeUtf8(std::u32string(1, c)), size, false, true);
    const int joined = t.MeasureLine(label->text->text, size, false, true);
    EXPECT_LT(joined, isolated) << "shaped width differs from the isolated letters";
    EXPECT_NEAR(ink.w, joined, joined * 0.2 + 4) << "what is drawn is the shaped run";
  }
}

// The real main menu scene, settled, with a server that never answers.
void OpenMainMenu(Window& w) {
  scenes::SceneContext context;
  context.serverAddress = "https://127.0.0.1:9/";
  context.host = "127.0.0.1:9";
  scenes::RegisterAll(w.h.engine(), context);
  w.h.LoadScene(names::scene::MainMenu);
  w.h.RunFor(3);
}

// The menu hides its main panel under a panel it opens; a dialog still shows the menu it
// covers, dimmed, rather than a blank screen, and none of it can be touched.
TEST(MainMenuScreen, ADialogDimsTheMenuItCoversThoughTheMainPanelIsHidden) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  Window w;
  ASSERT_TRUE(w.fe->ok());
  OpenMainMenu(w);
  auto& e = w.h.engine();
  auto* menu = e.FindComponent<menu::MainMenuHandler>(names::object::Canvas_MainMenu);
  ASSERT_TRUE(menu && menu->MainPanel);
  platform::GameObject* band = e.FindPath("Canvas_MainMenu/SafeArea/MainPanel/Leagues/Content/Button_League0/Band");
  ASSERT_TRUE(band);
  const auto bandRect = w.fe->CanvasRectOf(*band);
  ASSERT_TRUE(bandRect);
  menu->OpenUI_PanelExit();
  w.h.RunFor(1);
  EXPECT_FALSE(menu->MainPanel->activeSelf()) << "the panel is on the stack: the main panel is hidden";
  EXPECT_EQ(w.fe->ButtonAt(bandRect->x + 10, bandRect->y + 10), nullptr) << "the menu under the dialog";
  w.Frame();
  wr::testing::TempDir dir("wr-menu-dialog");
  const Image img(w.Shot(dir.path().string(), "dialog"));
  ASSERT_TRUE(img.ok());
  // Beside the league card the screen's own background, dimmed; the card's band differs.
  const Rgba dimmedBackground = img.At(40, static_cast<int>(bandRect->y) + 20);
  EXPECT_GT(img.CountDiffering(*bandRect, dimmedBackground, 20), bandRect->w * bandRect->h / 2)
      << "the league card shows under the dialog's dim";
}

// The busy spinner over a dialog (asking for a video when the tries are spent) lies on the
// dialog's buttons, never on the text that says what is going on.
TEST(MainMenuScreen, TheBusySpinnerLeavesADialogsTextReadable) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  Window w;
  ASSERT_TRUE(w.fe->ok());
  OpenMainMenu(w);
  auto* menu = w.h.engine().FindComponent<menu::MainMenuHandler>(names::object::Canvas_MainMenu);
  ASSERT_TRUE(menu && menu->UI_PanelVideoforTry && menu->UI_Loading);
  menu->OpenUI_PanelVideoforTry();
  w.h.RunFor(1);
  platform::GameObject* message = menu->UI_PanelVideoforTry->Child("Box/RtlText_Message");
  platform::GameObject* card = menu->UI_Loading->Child("Card");
  ASSERT_TRUE(message && card);
  w.Frame();
  wr::testing::TempDir dir("wr-menu-busy");
  const Image img(w.Shot(dir.path().string(), "offer"));
  ASSERT_TRUE(img.ok());
  const RectF area = w.fe->CanvasRectOf(*message).value_or(RectF{});
  const RectF ink = img.InkBox(area, img.At(static_cast<int>(area.x) + 1, static_cast<int>(area.y) + 1));
  ASSERT_GT(ink.h, 20) << "the offer's text";
  menu->ShowLoading(true);
  w.h.RunFor(0.5);
  const RectF spinner = w.fe->CanvasRectOf(*card).value_or(RectF{});
  ASSERT_GT(spinner.h, 0);
  EXPECT_GE(spinner.y, ink.bottom()) << "the spinner's card starts below the text";
}

}  // namespace
}  // namespace wr::render::testing
