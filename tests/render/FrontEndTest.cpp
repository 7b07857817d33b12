#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "RenderScene.h"
#include "render/Painter.h"
#include "render/SingleInstance.h"
#include "render/TextRenderer.h"
#include "support/PlatformPrinters.h"
#include "support/TempDir.h"

namespace wr::render::testing {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Palette;
using platform::PaletteName;
using platform::Rgba;
using platform::TextAlign;

// Two surfaces far apart in the normal palette.
constexpr Color kRed = Color::Danger;
constexpr Color kBlue = Color::Header;
constexpr Rgba kWhite{255, 255, 255, 255};

class FrontEndTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
    w = std::make_unique<Window>();
    ASSERT_TRUE(w->fe->ok()) << SDL_GetError();
    const Palette& p = w->fe->palette();
    bg = p[Color::Background];
    red = p[kRed];
    blue = p[kBlue];
    root = &AddCanvasRoot(w->h.engine(), "Canvas");
  }
  // A sideways list like the league cards' view, at its left end.
  GameObject& AddSidewaysView() {
    GameObject& view = AddBox(*root, "Leagues", {0, 300, 720, 400}, Color::Panel);
    view.scroll = platform::ScrollViewWidget{};
    view.scroll->horizontal = true;
    view.scroll->vertical = false;
    view.scroll->normalizedPosition = {0, 1};
    return view;
  }
  Image Shoot(const std::string& name) {
    w->Frame();
    const std::string path = w->Shot(dir.path().string(), name);
    EXPECT_FALSE(path.empty());
    if (const char* keep = std::getenv("WR_KEEP_SHOTS")) w->Shot(keep, name);
    return Image(path);
  }

  // Declared before w, so the window is destroyed first and the folder after it.
  wr::testing::TempDir dir{"wr-render"};
  std::unique_ptr<Window> w;
  // Belongs to the engine inside w, so it is valid only as long as the window.
  GameObject* root = nullptr;
  Rgba bg, red, blue;
};

TEST_F(FrontEndTest, ScreenshotIsTheCanvasWithTheHeaderDrawn) {
  GameObject& header = AddBox(*root, "UI_Header", {0, 0, 720, 140}, kBlue);
  AddLabel(header, "RtlText_Title", {20, 30, 680, 80}, "کلمه‌بازی", true, TextAlign::Center);
  const Image img = Shoot("header");
  ASSERT_TRUE(img.ok());
  EXPECT_EQ(img.width(), 720);
  EXPECT_EQ(img.height(), 1280);
  // The strip has 720 * 140 = 100800 pixels, of which more than 93600 must differ from the
  // background.
  EXPECT_GT(img.CountDiffering({0, 0, 720, 140}, bg), 720 * 130);  // the strip
  EXPECT_GT(img.CountDiffering({20, 30, 680, 80}, blue), 400);     // its title
  // The area starts ten pixels below the strip, so a soft lower edge would not count as stray ink.
  EXPECT_EQ(img.CountDiffering({0, 150, 720, 1130}, bg), 0);       // nothing else
  // An inactive object draws nothing.
  header.SetActive(false);
  // The title is a child of the header, so it must vanish too although only its parent was made
  // inactive.
  EXPECT_EQ(Shoot("inactive").CountDiffering({0, 0, 720, 1280}, bg), 0);
}

TEST_F(FrontEndTest, PersianLettersJoinInALabelAndStandAloneInACell) {
  // Ice cream: five letters that each join on both sides.
  const char* letters[] = {"ب", "س", "ت", "ن", "ی"};
  AddLabel(*root, "RtlText_Joined", {20, 100, 680, 120}, "بستنی", true, TextAlign::Center, 72);
  // Five cells 130 wide at steps of 140 run from 10 to 700, so they fit the canvas and no cell's
  // ink box takes in its neighbour's letter.
  for (int i = 0; i < 5; ++i)
    AddLabel(*root, std::string("Cell") + std::to_string(i), {10.f + i * 140, 400, 130, 150}, letters[i], true,
             TextAlign::Center, 72);
  const Image img = Shoot("joining");
  // An ink box bounds the pixels that differ from the background, so this is the width of the
  // drawn letters and not of the label.
  const RectF joined = img.InkBox({20, 100, 680, 120}, bg);
  float isolated = 0;
  for (int i = 0; i < 5; ++i) {
    const RectF cell = img.InkBox({10.f + i * 140, 400, 130, 150}, bg);
    ASSERT_GT(cell.w, 0) << "cell " << i << " drew nothing";
    isolated += cell.w;
  }
  ASSERT_GT(joined.w, 0);
  // Joined forms are narrower than the isolated letters side by side.
  EXPECT_LT(joined.w, 0.8f * isolated) << "joined " << joined.w << " isolated sum " << isolated;
  // The shaper agrees: the word's advance is not the sum of its letters' advances.
  TextRenderer& t = w->fe->text();
  int sum = 0;
  for (auto* l : letters) sum += t.MeasureLine(l, 72, false, true);
  EXPECT_LT(t.MeasureLine("بستنی", 72, false, true), sum);
}

TEST_F(FrontEndTest, TextsKeepTheirMarginsAndReadingOrder) {
  AddLabel(*root, "RtlText_Right", {40, 100, 640, 90}, "بازی جدید", true, TextAlign::Right);
  AddLabel(*root, "Left", {40, 250, 640, 90}, "Level 12", false, TextAlign::Left);
  // Mixed: the digits of a right-to-left line sit left of the Persian word.
  AddLabel(*root, "RtlText_Mixed", {40, 400, 640, 90}, "سکه 500", true, TextAlign::Right);
  const Image img = Shoot("margins");
  const RectF right = img.InkBox({0, 100, 720, 90}, bg);
  // The label ends at 40 + 640 = 680. The 8 allows for the blank space a font leaves beside a
  // glyph.
  EXPECT_NEAR(right.right(), 680, 8) << "right-to-left text ends at its right margin";
  // The left side must be blank as well, or ink across the whole box would pass the check above.
  EXPECT_GT(right.x, 200);
  const RectF left = img.InkBox({0, 250, 720, 90}, bg);
  EXPECT_NEAR(left.x, 40, 8);
  const RectF mixed = img.InkBox({0, 400, 720, 90}, bg);
  EXPECT_NEAR(mixed.right(), 680, 8);
  // "500" is three digits (drawn as Persian ones): the leftmost ink column belongs to
  // them, which the shaper measures at about their width from the left end.
  const int digits = w->fe->text().MeasureLine("۵۰۰", 48, false, false);
  const int word = w->fe->text().MeasureLine("سکه", 48, false, true);
  const RectF leftPart = img.InkBox({mixed.x, 400, static_cast<float>(digits), 90}, bg);
  EXPECT_GT(leftPart.w, digits * 0.6f);
  // The line is the digits, one space and the word. A lost part, or digits drawn over the word,
  // would change this sum.
  EXPECT_NEAR(mixed.w, digits + word + w->fe->text().MeasureLine(" ", 48, false, true), 12);
}

TEST_F(FrontEndTest, ALongTextWrapsInsideItsBox) {
  AddLabel(*root, "RtlText_News", {100, 100, 300, 400},
           "این یک متن بلند است که باید در چند خط نوشته شود تا در جعبه جا شود", true, TextAlign::Right, 36);
  const Image img = Shoot("wrap");
  // The search covers the whole canvas, so text that spilled out anywhere is found. The box spans
  // 100 to 400, and the checks allow two pixels on either side.
  const RectF ink = img.InkBox({0, 0, 720, 1280}, bg);
  EXPECT_GE(ink.x, 98);
  EXPECT_LE(ink.right(), 402);
  EXPECT_GT(ink.h, 100) << "several lines";
}

TEST_F(FrontEndTest, ButtonsFireOnReleaseOverThemselves) {
  int clicks = 0;
  GameObject& button = AddBox(*root, "Btn_Play", {100, 100, 200, 100}, kRed, 20);
  button.button = platform::ButtonWidget{};
  button.button->onClick = [&] { ++clicks; };
  button.button->sound = "tap";
  AddLabel(button, "RtlText_Label", {0, 0, 200, 100}, "شروع", true, TextAlign::Center);
  AddBox(*root, "Other", {400, 100, 200, 100}, kBlue);
  w->Frame();

  struct Case {
    const char* name;
    float px, py, rx, ry;
    bool interactable;
    int want;
  };
  const Case cases[] = {
      {"press and release on it", 200, 150, 210, 160, true, 1},
      {"released elsewhere", 200, 150, 500, 150, true, 0},
      {"pressed elsewhere, released on it", 500, 150, 200, 150, true, 0},
      {"not interactable", 200, 150, 200, 150, false, 0},
      {"press on its label child", 190, 140, 190, 140, true, 1},
  };
  // A click needs the press and the release on the same button. Pressing at (200, 150) and letting
  // go at (500, 150) ends on the other box, so nothing fires. The label has no button of its own
  // and must let the press through to its parent.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    // The button and its audio record are shared by the cases, so both counts start again at zero
    // for each one.
    w->h.audio().played.clear();
    button.button->interactable = c.interactable;
    w->Press(c.px, c.py);
    w->Release(c.rx, c.ry);
    EXPECT_EQ(clicks, c.want);
    // The sound goes with the click, so a press that comes to nothing is also silent.
    EXPECT_EQ(w->h.audio().played.size(), static_cast<std::size_t>(c.want));
    // Every release of the primary pointer reaches the game.
    w->Frame();
    EXPECT_TRUE(w->h.input().PrimaryPointerReleased());
    w->Frame();
    // The release lasts for one frame. If it stayed, the game would act on it twice.
    EXPECT_FALSE(w->h.input().PrimaryPointerReleased());
  }

  // A panel drawn over the button takes the press.
  button.button->interactable = true;
  clicks = 0;
  // Added last, the panel is drawn on top. It has no button, yet it must still stop the press from
  // reaching what it covers.
  AddBox(*root, "UI_Panel", {0, 0, 720, 1280}, Color::Dim);
  w->Frame();
  w->Click(200, 150);
  EXPECT_EQ(clicks, 0);
}

TEST_F(FrontEndTest, TheFirstFingerTapsAndOthersAreIgnored) {
  int a = 0, b = 0;
  GameObject& left = AddBox(*root, "A", {50, 100, 250, 150}, kRed);
  left.button = platform::ButtonWidget{};
  left.button->onClick = [&] { ++a; };
  GameObject& right = AddBox(*root, "B", {400, 100, 250, 150}, kBlue);
  right.button = platform::ButtonWidget{};
  right.button->onClick = [&] { ++b; };
  w->Frame();
  // 7 and 8 are finger ids. Finger 7 lands first and stays the primary pointer until it lifts, so
  // finger 8 must neither click B nor end the press on A.
  w->Finger(SDL_FINGERDOWN, 7, 175, 175);
  w->Finger(SDL_FINGERDOWN, 8, 525, 175);  // a second finger lands and lifts on B
  w->Finger(SDL_FINGERUP, 8, 525, 175);
  // A shift of five units is still a tap, and the release at (180, 180) lies on A.
  w->Finger(SDL_FINGERMOTION, 7, 180, 180);
  w->Finger(SDL_FINGERUP, 7, 180, 180);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  w->Frame();
  EXPECT_TRUE(w->h.input().PrimaryPointerReleased());
}

TEST_F(FrontEndTest, BackKeyAndEscapeReachTheGame) {
  // Either key counts as the back key, and for one frame only. No text field has the focus here;
  // with one, the key would close the field instead.
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    w->Key(k);
    w->Frame();
    EXPECT_TRUE(w->h.input().BackKeyDown()) << SDL_GetKeyName(k);
    w->Frame();
    EXPECT_FALSE(w->h.input().BackKeyDown());
  }
}

TEST_F(FrontEndTest, ScrollViewClipsItsContentAndScrollsByDragAndWheel) {
  GameObject& view = AddBox(*root, "Scroll", {100, 300, 400, 400}, Color::Picture);
  view.scroll = platform::ScrollViewWidget{};
  GameObject& content = view.AddChild("Content");
  // The content is 1200 high in a view of 400, so it can scroll by 800, the number the positions
  // below are divided by.
  content.rect = At(0, 0, 400, 1200);
  // Rows alternate red and blue, 100 high: 12 rows, 800 more than the view.
  int clicked = -1;
  for (int i = 0; i < 12; ++i) {
    GameObject& row = AddBox(content, "Row" + std::to_string(i), {0, i * 100.f, 400, 100}, i % 2 ? kBlue : kRed);
    row.button = platform::ButtonWidget{};
    row.button->onClick = [&clicked, i] { clicked = i; };
  }
  Image top = Shoot("scroll-top");
  EXPECT_EQ(top.At(300, 350), red);                            // row 0 inside the view
  EXPECT_EQ(top.At(300, 450), blue);                           // row 1
  // The view ends at 700. Starting at 705 leaves a few pixels for its edge and then covers the
  // rest of the canvas down to 1280.
  EXPECT_EQ(top.CountDiffering({100, 705, 400, 575}, bg), 0);  // clipped below the view
  EXPECT_EQ(top.CountDiffering({100, 0, 400, 295}, bg), 0);    // and above

  // A tap on a row is a click; rows below the view cannot be reached.
  w->Click(300, 450);
  EXPECT_EQ(clicked, 1);
  clicked = -1;
  // Unclipped, row 4 would lie here, from 700 to 800. The clip must hold for touches as it does
  // for drawing.
  w->Click(300, 750);
  EXPECT_EQ(clicked, -1);

  // Dragging up by 200 shows two rows further down and is not a click.
  w->Press(300, 600);
  w->Move(300, 500);
  w->Move(300, 400);
  w->Release(300, 400);
  // The content follows the pointer, so the release is over the same row as the press, row 3. Only
  // the drag itself keeps this from being a click.
  EXPECT_EQ(clicked, -1);
  // Position 1 is the top and 0 the bottom: 200 of 800 scrolled gives 0.75.
  EXPECT_NEAR(view.scroll->normalizedPosition.y, 1 - 200.f / 800, 1e-3);
  Image dragged = Shoot("scroll-dragged");
  EXPECT_EQ(dragged.At(300, 350), red);  // row 2 now at the top

  // Two wheel notches down, then to the end.
  w->Wheel(300, 500, -2);
  // One notch moves the content by 80, so 200 + 2 * 80 = 360 and the position is 0.55.
  EXPECT_NEAR(view.scroll->normalizedPosition.y, 1 - 360.f / 800, 1e-3);
  // Fifty notches would be 4000 units, far more than the 440 that are left, so the position must
  // stop at 0.
  w->Wheel(300, 500, -50);
  EXPECT_FLOAT_EQ(view.scroll->normalizedPosition.y, 0);
  Image bottom = Shoot("scroll-bottom");
  EXPECT_EQ(bottom.At(300, 650), blue);  // row 11 at the bottom of the view
  EXPECT_EQ(bottom.CountDiffering({100, 705, 400, 575}, bg), 0);
}

// The league cards: a sideways list dragged by the pointer, whose release the game reads.
TEST_F(FrontEndTest, ASidewaysDragMovesTheViewAndTheReleaseReachesTheGame) {
  GameObject& view = AddSidewaysView();
  GameObject& content = view.AddChild("Content");
  content.rect = At(0, 0, 1720, 400);  // 1000 wider than the view
  int clicked = 0;
  GameObject& card = AddBox(content, "Card", {120, 0, 480, 400}, kRed);
  card.button = platform::ButtonWidget{};
  card.button->onClick = [&clicked] { ++clicked; };

  w->Press(500, 500);
  w->Move(400, 500);
  w->Move(250, 500);
  EXPECT_NEAR(view.scroll->normalizedPosition.x, 250.f / 1000, 3e-3);  // window pixels round
  EXPECT_FALSE(w->h.input().PrimaryPointerReleased());
  w->Release(250, 500);
  w->Frame();  // the release is latched for the frame after it
  EXPECT_TRUE(w->h.input().PrimaryPointerReleased());
  EXPECT_EQ(clicked, 0) << "a drag is not a tap";
  w->Frame();
  EXPECT_FALSE(w->h.input().PrimaryPointerReleased());
}

// The league cards with a wheel: an ordinary (vertical) wheel moves the sideways view, and
// when it rests the game reads a release, as at the end of a swipe, so the cards snap.
TEST_F(FrontEndTest, AnOrdinaryWheelMovesASidewaysViewAndItsRestIsARelease) {
  GameObject& view = AddSidewaysView();
  GameObject& content = view.AddChild("Content");
  content.rect = At(0, 0, 1720, 400);
  w->Frame();
  w->Wheel(360, 500, -2);  // two notches down: on to the right
  EXPECT_NEAR(view.scroll->normalizedPosition.x, 160.f / 1000, 1e-3);
  w->Frame(0.1);
  w->fe->PumpEvents();
  w->Frame();
  EXPECT_FALSE(w->h.input().PrimaryPointerReleased()) << "still turning";
  w->Frame(0.1);
  w->fe->PumpEvents();
  w->Frame();
  EXPECT_TRUE(w->h.input().PrimaryPointerReleased()) << "the wheel rested";
  w->fe->PumpEvents();
  w->Frame();
  EXPECT_FALSE(w->h.input().PrimaryPointerReleased()) << "one release per swipe";
}

TEST_F(FrontEndTest, AScaledObjectDrawsAndTakesTapsAtItsScale) {
  GameObject& card = AddBox(*root, "Card", {200, 200, 400, 400}, kRed);
  card.rect.pivot = {0.5f, 0.5f};
  // The rect's y axis points up, hence the minus. With the pivot in the middle this position is
  // the centre, and the scale shrinks the box around it: 400 * 0.5 = 200, from 300 to 500.
  card.rect.anchoredPosition = {400, -400};  // centre at (400, 400)
  card.rect.scale = 0.5f;
  int clicked = 0;
  card.button = platform::ButtonWidget{};
  card.button->onClick = [&clicked] { ++clicked; };
  AddBox(card, "Inner", {0, 0, 100, 100}, kBlue);
  const Image img = Shoot("scaled");
  const RectF ink = img.InkBox({0, 0, 720, 1280}, bg);
  EXPECT_NEAR(ink.x, 300, 2);
  EXPECT_NEAR(ink.w, 200, 2);
  // The inner box is 50 wide at this scale and starts at the card's drawn corner, so it covers 300
  // to 350.
  EXPECT_EQ(img.At(310, 310), blue) << "children shrink with it";
  w->Click(250, 250);  // inside the unscaled box, outside the scaled one
  EXPECT_EQ(clicked, 0);
  w->Click(450, 450);
  EXPECT_EQ(clicked, 1);
}

TEST_F(FrontEndTest, TextInputTakesFocusLettersBackspaceAndEnter) {
  GameObject& field = AddBox(*root, "InputName", {100, 100, 500, 100}, Color::Picture, 12);
  field.input = platform::TextInputWidget{};
  field.input->placeholder = "نام";
  field.input->maxLength = 4;
  int submitted = 0;
  field.input->onSubmit = [&submitted] { ++submitted; };
  w->Frame();
  w->Type("x");
  EXPECT_EQ(field.input->text, "") << "no focus, no text";
  w->Click(300, 150);
  EXPECT_EQ(w->fe->focusedInput(), &field);
  w->Type("سلام");
  w->Type("ها");  // over the limit of four letters
  EXPECT_EQ(field.input->text, "سلام");
  w->Key(SDLK_BACKSPACE);
  EXPECT_EQ(field.input->text, "سلا");
  EXPECT_GT(Shoot("input").CountDiffering({100, 100, 500, 100}, kWhite), 200);
  w->Key(SDLK_RETURN);
  EXPECT_EQ(w->fe->focusedInput(), nullptr);
  EXPECT_EQ(submitted, 1) << "Enter submits the field as it closes it";
  // The back key first closes the keyboard, then is the back key; it submits nothing.
  w->Click(300, 150);
  w->Key(SDLK_ESCAPE);
  EXPECT_EQ(w->fe->focusedInput(), nullptr);
  w->Frame();
  EXPECT_FALSE(w->h.input().BackKeyDown());
  EXPECT_EQ(submitted, 1);
}

// A field shows its digits in Persian, as every other text does; what it holds keeps the
// digits as typed. A field for a typed-back code keeps Latin ones.
TEST_F(FrontEndTest, AFieldDrawsItsDigitsInPersian) {
  auto field = [&](const char* name, float y, const char* text, bool latin) -> GameObject& {
    GameObject& f = AddBox(*root, name, {100, y, 500, 100}, Color::Picture);
    f.input = platform::TextInputWidget{};
    f.input->text = text;
    f.text = platform::TextWidget{};
    f.text->latinDigits = latin;
    return f;
  };
  GameObject& typed = field("Typed", 100, "5433", false);
  field("Persian", 300, "۵۴۳۳", false);
  field("Code", 500, "5433", true);
  field("LatinCode", 700, "5433", false);
  const Image img = Shoot("field-digits");
  int differing = 0, latinDiffering = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 100; x < 600; ++x) {
      differing += img.At(x, 100 + y) != img.At(x, 300 + y);
      latinDiffering += img.At(x, 500 + y) != img.At(x, 700 + y);
    }
  EXPECT_EQ(differing, 0) << "5433 is drawn as ۵۴۳۳";
  EXPECT_GT(latinDiffering, 100) << "a code keeps its Latin digits";
  EXPECT_EQ(typed.input->text, "5433");
}

TEST_F(FrontEndTest, PanelsEaseInAndOutByTheirAnimator) {
  GameObject& panel = AddBox(*root, "UI_PanelNews", {160, 440, 400, 400}, kRed);
  panel.animator = platform::Animator{};
  int clicks = 0;
  panel.button = platform::ButtonWidget{};
  panel.button->onClick = [&] { ++clicks; };
  auto& e = w->h.engine();
  w->Frame();
  // The animator is given the engine's real time here and has no clock of its own, so the time
  // must be read at the moment of the change.
  panel.animator->SetBool("Open", true, e.time().realTime);
  const RectF full{160, 440, 400, 400};
  // Gives the rectangle the panel is drawn at now, its scale included, or nothing while it is not
  // drawn. It is asked anew for each check because the answer changes with time.
  auto rectNow = [&] { return w->fe->CanvasRectOf(panel); };
  EXPECT_FALSE(rectNow()) << "fully transparent as it starts";
  w->h.clock().Advance(0.1);
  // Advance only moves the clock; the tick makes the engine take up the new time.
  e.Tick();
  auto mid = rectNow();
  ASSERT_TRUE(mid);
  EXPECT_GT(mid->w, 0.9f * full.w);
  EXPECT_LT(mid->w, full.w);
  EXPECT_NEAR(mid->x + mid->w / 2, full.x + full.w / 2, 0.5);  // scaled about its centre
  const Image midShot = Shoot("opening");
  const Rgba c = midShot.At(360, 640);
  EXPECT_NE(c, red) << "still fading in";
  EXPECT_NE(c, bg);
  w->h.RunFor(0.3);
  // The comparison is exact: an open panel must come to rest at its true size, not merely close to
  // it.
  EXPECT_EQ(*rectNow(), full);
  EXPECT_EQ(Shoot("open").At(360, 640), red);

  panel.animator->SetBool("Open", false, e.time().realTime);
  panel.animator->SetBool("Exit", true, e.time().realTime);
  // Longer than the easing takes, so the panel has finished closing when it is checked.
  w->h.RunFor(0.3);
  EXPECT_FALSE(rectNow()) << "closed panels are not drawn";
  EXPECT_EQ(Shoot("closed").At(360, 640), bg);
  w->Click(360, 640);
  EXPECT_EQ(clicks, 0) << "nor touched";
}

// A dialog easing in fades as one picture: under its box only the box shows, mixed with
// what lies under the dialog, never the dimmed screen between them.
TEST_F(FrontEndTest, AFadingPanelFadesAsOnePicture) {
  AddBox(*root, "Board", {0, 0, 720, 1280}, kRed);
  GameObject& dialog = AddBox(*root, "UI_Dialog", {0, 0, 720, 1280}, Color::Dim);
  dialog.animator = platform::Animator{};
  AddBox(dialog, "Box", {160, 440, 400, 400}, Color::Panel);
  auto& e = w->h.engine();
  w->Frame();
  dialog.animator->SetBool("Open", true, e.time().realTime);
  // Half the time: eased to 1 - 0.5^3 of the way.
  w->h.clock().Advance(0.125);
  e.Tick();  // draws the frame
  // Takes the shot without Shoot, which would run one more frame and carry the fade past its
  // halfway time.
  const Image img(w->Shot(dir.path().string(), "fading"));
  // At half time 0.5 cubed = 0.125 of the way is left, so the dialog counts for 0.875 and the red
  // board beneath it for 0.125.
  const float a = 1 - 0.125f, under = 1 - a;
  const Rgba box = w->fe->palette()[Color::Panel];
  // The box and the dialog share this centre, so the easing's scaling cannot move anything else
  // under the sampled point.
  const Rgba seen = img.At(360, 640);
  EXPECT_NEAR(seen.r, a * box.r + under * red.r, 4);
  EXPECT_NEAR(seen.g, a * box.g + under * red.g, 4);
  EXPECT_NEAR(seen.b, a * box.b + under * red.b, 4);
}

TEST_F(FrontEndTest, PicturesFillsAndPalettes) {
  auto& avatar = AddBox(*root, "Avatar", {20, 20, 200, 200}, Color::Picture);
  avatar.image->picture = "avatar_3";
  auto& other = AddBox(*root, "Avatar2", {240, 20, 200, 200}, Color::Picture);
  other.image->picture = "avatar_4";
  auto& missing = AddBox(*root, "Missing", {460, 20, 200, 200}, kBlue);
  missing.image->picture = "no_such_picture";
  auto& bar = AddBox(*root, "XpBar", {20, 300, 400, 40}, kRed);
  bar.image->fill = platform::FillMethod::Horizontal;
  bar.image->fillAmount = 0.25f;
  auto& clock = AddBox(*root, "Clock", {20, 400, 200, 200}, kRed, 100);
  clock.image->fill = platform::FillMethod::Radial;
  clock.image->fillAmount = 0.25f;
  AddBox(*root, "Cell", {300, 400, 100, 100}, Color::Correct, 8);
  // The logo's tiles: the middle of its last row is a correct tile (256 grid, drawn 1:1).
  auto& logo = AddBox(*root, "Logo", {440, 400, 256, 256}, Color::Picture);
  logo.image->picture = "logo";
  GameObject& slider = root->AddChild("Slider");
  slider.rect = At(20, 700, 400, 40);
  slider.slider = platform::SliderWidget{};
  slider.slider->value = 30;
  slider.slider->maxValue = 100;
  GameObject& rtl = root->AddChild("SliderRtl");
  rtl.rect = At(20, 800, 400, 40);
  rtl.slider = platform::SliderWidget{};
  rtl.slider->value = 0.3f;
  rtl.slider->rightToLeft = true;

  Image img = Shoot("pictures");
  EXPECT_GT(img.CountDiffering({20, 20, 200, 200}, bg), 20000) << "procedural avatar drawn";
  int different = 0;  // two seeds give two avatars
  for (int y = 20; y < 220; y += 4)
    for (int x = 20; x < 220; x += 4)
      if (img.At(x, y) != img.At(x + 220, y)) ++different;
  EXPECT_GT(different, 300);
  EXPECT_EQ(img.At(560, 120), blue) << "a missing picture is drawn as its shape";
  EXPECT_EQ(img.At(60, 320), red);
  EXPECT_EQ(img.At(200, 320), bg) << "past a quarter of the bar";
  EXPECT_EQ(img.At(160, 440), red) << "radial quarter: top right";
  EXPECT_EQ(img.At(80, 540), bg) << "radial quarter: not bottom left";
  const Palette& normal = Palette::Of(PaletteName::Normal);
  EXPECT_EQ(img.At(350, 450), normal[Color::Correct]);
  EXPECT_EQ(img.At(440 + 128, 400 + 178), normal[Color::Correct]) << "logo tile";
  EXPECT_EQ(img.At(60, 720), normal[Color::Accent]) << "slider filled to 30 of 100";
  EXPECT_EQ(img.At(300, 720), normal[Color::Unscored]) << "and its track beyond";
  // The fill ends at its share, 120 along, and the track goes on from there: nothing else
  // (no knob in another colour) lies at the end of the fill.
  EXPECT_EQ(img.At(134, 720), normal[Color::Accent]) << "just short of the share";
  EXPECT_EQ(img.At(146, 720), normal[Color::Unscored]) << "just past it";
  EXPECT_EQ(img.At(380, 820), normal[Color::Accent]) << "a right-to-left slider fills from the right";
  EXPECT_EQ(img.At(140, 820), normal[Color::Unscored]);

  // Another palette applies to the same widgets at once, the logo included.
  for (PaletteName name : {PaletteName::ColorBlind, PaletteName::Dark}) {
    SCOPED_TRACE(platform::NameOf(name));
    w->fe->SetPalette(name);
    const Palette& p = Palette::Of(name);
    const Image shot = Shoot(platform::NameOf(name));
    EXPECT_EQ(shot.At(350, 450), p[Color::Correct]);
    EXPECT_EQ(shot.At(440 + 128, 400 + 178), p[Color::Correct]) << "logo tile";
    EXPECT_EQ(shot.At(700, 1000), p[Color::Background]);
  }
}

// Digits are drawn as Persian digits unless the text keeps Latin ones; the widget's own
// text stays as it was written.
TEST_F(FrontEndTest, NumbersAreDrawnInPersianDigits) {
  AddLabel(*root, "Latin", {20, 100, 300, 100}, "سکه 1250", true, TextAlign::Center);
  AddLabel(*root, "Persian", {20, 300, 300, 100}, "سکه ۱۲۵۰", true, TextAlign::Center);
  GameObject& code = AddLabel(*root, "Code", {20, 500, 300, 100}, "سکه 1250", true, TextAlign::Center);
  code.text->latinDigits = true;
  const Image img = Shoot("digits");
  // Both counters count pixels that differ from the Persian label, so same ends at 0 when the two
  // pictures are equal.
  int same = 0, differs = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) {
      // The labels share their x and their size and lie 200 apart in y, so equal texts must match
      // pixel for pixel.
      same += img.At(20 + x, 100 + y) != img.At(20 + x, 300 + y);
      differs += img.At(20 + x, 500 + y) != img.At(20 + x, 300 + y);
    }
  EXPECT_EQ(same, 0) << "Latin digits drawn as Persian ones";
  EXPECT_GT(differs, 100) << "a code keeps its Latin digits";
  EXPECT_EQ(root->Child("Latin")->text->text, "سکه 1250");
}

TEST_F(FrontEndTest, UnchangedTextsAreNotLaidOutAgain) {
  for (int i = 0; i < 20; ++i)
    AddLabel(*root, "RtlText_" + std::to_string(i), {20, 20.f + i * 60, 680, 60}, "متن شماره " + std::to_string(i),
             true, TextAlign::Right, 32);
  w->Frame();
  // The first frame has laid out all twenty labels. From here on, any text laid out again would
  // raise the count.
  const auto made = w->fe->text().blocksMade();
  for (int i = 0; i < 30; ++i) w->Frame();
  EXPECT_EQ(w->fe->text().blocksMade(), made);
  root->Child("RtlText_3")->text->text = "تغییر";
  w->Frame();
  // Exactly one more: the changed label alone is laid out, and the other nineteen are left as they
  // were.
  EXPECT_EQ(w->fe->text().blocksMade(), made + 1);
}

TEST_F(FrontEndTest, LinksFromASecondStartReachTheGameOnTheMainThread) {
  const std::string path = (dir.path() / "wordrace.sock").string();
  SingleInstance instance(path);
  ASSERT_TRUE(instance.Acquire());
  w->fe->ListenForLinks(&instance);
  std::vector<std::string> got;
  w->h.device().AddDeepLinkListener([&](const std::string& url) { got.push_back(url); });
  // The link goes over the socket from within the same process, in place of a second start of the
  // program.
  ASSERT_TRUE(SingleInstance::SendLink(path, "wordrace://login?code=xyz", std::chrono::milliseconds(0)));
  w->fe->PumpEvents();
  // There is no wait before this check: the listener must have been called within PumpEvents.
  EXPECT_EQ(got, std::vector<std::string>{"wordrace://login?code=xyz"});
}

TEST_F(FrontEndTest, DrawsAFrameOnlyWhenWhatItShowsChanged) {
  w->h.engine().SetRenderer({});  // frames here are drawn only through RenderIfChanged
  GameObject& label = AddLabel(*root, "RtlText_Score", {20, 20, 680, 100}, "۱۲", true, TextAlign::Center);
  GameObject& bar = AddBox(*root, "Clock", {20, 200, 680, 40}, kBlue);
  bar.image->fill = platform::FillMethod::Horizontal;
  GameObject& button = AddBox(*root, "Btn", {100, 400, 300, 120}, kRed);
  button.button = platform::ButtonWidget{};
  GameObject& panel = AddBox(*root, "UI_Panel", {100, 700, 500, 300}, kBlue);
  panel.animator = platform::Animator{};
  GameObject& field = AddBox(*root, "Field", {100, 1100, 500, 100}, Color::Panel);
  field.input = platform::TextInputWidget{};

  // Moves the engine on by one frame, then tells whether the front end found something new to
  // draw.
  auto frame = [&] {
    w->Frame();
    return w->fe->RenderIfChanged();
  };
  struct Case {
    const char* label;
    std::function<void()> change;
  };
  // The changes add up and their order matters: the release needs the press before it, and the
  // bar's fill and colour must change while the bar is still shown.
  const std::vector<Case> changes = {
      {"a text", [&] { label.text->text = "۱۳"; }},
      {"a fill", [&] { bar.image->fillAmount = 0.5f; }},
      {"a colour", [&] { bar.image->color = kRed; }},
      {"an object shown", [&] { bar.SetActive(false); }},
      {"a button pressed", [&] { w->Press(200, 460); }},
      {"the button let go", [&] { w->Release(200, 460); }},
      {"the palette", [&] { w->fe->SetPalette(PaletteName::Dark); }},
  };
  EXPECT_TRUE(frame()) << "the first frame";
  EXPECT_FALSE(frame()) << "nothing changed";
  // Infinity means that nothing on the screen will change by itself with time.
  EXPECT_EQ(w->fe->SecondsUntilRedraw(), std::numeric_limits<double>::infinity());
  for (const Case& c : changes) {
    c.change();
    EXPECT_TRUE(frame()) << c.label;
    // The second frame shows that the new state was remembered as drawn. Otherwise one change
    // would keep the front end drawing for good.
    EXPECT_FALSE(frame()) << c.label << ", then still";
  }

  // A panel easing in draws every frame until it stands, then nothing.
  panel.animator->SetBool("Open", true, w->h.engine().time().realTime);
  EXPECT_TRUE(frame());
  EXPECT_EQ(w->fe->SecondsUntilRedraw(), 0) << "easing: the next frame differs";
  // The frame drawn above is the first one counted. At 60 frames a second 0.25 s is about 15
  // frames, and the bound of 100 ends the loop if the panel never comes to rest.
  int easing = 1;
  while (frame() && easing < 100) ++easing;
  EXPECT_GE(easing, 10) << "0.25 s at 60 frames a second";
  EXPECT_LT(easing, 100);
  EXPECT_FALSE(frame());

  // The window losing its contents draws the same frame again.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  // The event carries this window's id, as one sent by SDL itself would.
  e.window.windowID = SDL_GetWindowID(w->fe->window());
  SDL_PushEvent(&e);
  w->fe->PumpEvents();
  EXPECT_TRUE(frame()) << "exposed";

  // A focused field blinks its caret: the next change is due within the blink.
  w->Click(300, 1150);
  EXPECT_TRUE(frame());
  const double blink = w->fe->SecondsUntilRedraw();
  EXPECT_LE(blink, 0.6);
  const std::uint64_t drawn = w->fe->framesDrawn();
  // The extra 0.02 s carries the time safely past the blink instead of right up to it.
  w->h.RunFor(blink + 0.02);
  EXPECT_TRUE(w->fe->RenderIfChanged()) << "the caret blinked";
  // The engine has no renderer here, so RunFor drew nothing and the count rises only by the call
  // above.
  EXPECT_EQ(w->fe->framesDrawn(), drawn + 1);
}

// What the board's cells do: a typed letter pops, a scored row turns cell by cell (a
// later cell's turn waits for its start), a wrong word shakes. Every frame of a tween is
// drawn, the frames before its start are still due, and after its end nothing is.
TEST_F(FrontEndTest, EveryFrameOfATweenIsDrawnAndNoneAfterIt) {
  constexpr double kFrame = 1.0 / 60;
  w->h.engine().SetRenderer({});
  GameObject& cell = AddBox(*root, "Cell", {260, 500, 200, 200}, kBlue);
  AddLabel(cell, "RtlText_Letter", {0, 0, 200, 200}, "\u0628", true, TextAlign::Center);
  struct Case {
    platform::TweenKind kind;
    double duration, delay;
  };
  // The flip alone has a delay, so it is the case that tests the frames before a start: 0.3 s is
  // 18 of them.
  const Case cases[] = {
      {platform::TweenKind::Pop, 0.15, 0},
      {platform::TweenKind::Flip, 0.4, 0.3},
      {platform::TweenKind::Shake, 0.35, 0},
  };
  auto frame = [&] {
    w->Frame(kFrame);
    return w->fe->RenderIfChanged();
  };
  // Draws the scene once, so that the first check in the loop starts from a picture that is up to
  // date.
  frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_FALSE(frame());
    platform::Engine& e = w->h.engine();
    e.Animate(cell, c.kind, c.duration, c.delay);
    const double start = e.time().time + c.delay, end = start + c.duration;
    int drawnEarly = 0, drawn = 0, running = 0;
    // Goes on only while the next frame still falls before the end, so each counted frame lies
    // before or inside the run. The pop lasts 9 frames, of which 8 are counted here. The 1e-9
    // absorbs the rounding of the summed frame times.
    while (e.time().time + kFrame < end - 1e-9) {
      ASSERT_EQ(e.SecondsUntilDue(kFrame), kFrame) << "the loop keeps frames coming";
      const bool drew = frame();
      // The time is read after the frame, so this is the moment the frame showed. A frame right at
      // the start still shows the resting pose and counts as early.
      if (e.time().time <= start + 1e-9) {
        drawnEarly += drew ? 1 : 0;
      } else {
        ++running;
        drawn += drew ? 1 : 0;
      }
    }
    EXPECT_EQ(drawnEarly, 0) << "still before its start";
    EXPECT_EQ(drawn, running) << "no frame of a running tween skipped";
    // Without this, a loop that ran no frames would pass, with 0 drawn of 0 running.
    EXPECT_GT(running, 5);
    while (e.time().time < end) frame();
    frame();  // back at rest
    EXPECT_FALSE(frame());
    EXPECT_EQ(e.SecondsUntilDue(kFrame), std::numeric_limits<double>::infinity()) << "nothing moves";
  }
}

TEST_F(FrontEndTest, FramesComeAtMostAtTheDisplaysRefreshWhateverTheTarget) {
  SDL_DisplayMode mode{};
  // Falls back to 60 when SDL gives no display mode or a rate of 0, so the division below is never
  // by zero.
  const int refresh =
      SDL_GetWindowDisplayMode(w->fe->window(), &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  EXPECT_DOUBLE_EQ(w->fe->FrameInterval(), 1.0 / refresh);
  w->h.engine().screen().targetFrameRate = 300;  // what the match scenes ask for
  EXPECT_DOUBLE_EQ(w->fe->FrameInterval(), 1.0 / refresh);
  // A target below the refresh rate does count: the interval is the longer of the two, here 0.05
  // s.
  w->h.engine().screen().targetFrameRate = 20;
  EXPECT_DOUBLE_EQ(w->fe->FrameInterval(), 1.0 / 20);
}

}  // namespace
}  // namespace wr::render::testing

namespace wr::render::testing {
namespace {

// Makes its own window instead of using the fixture, because the screenshot path must be given
// when the window is built. The display check is repeated here for that reason.
TEST(FrontEndKeys, F12WritesTheFrameWhereTheSettingsSay) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no X display (run through with-xvfb.sh)";
  wr::testing::TempDir dir("wr-f12");
  FrontEndOptions o;
  o.screenshotKeyPath = (dir.path() / "shot.png").string();
  Window w(o);
  ASSERT_TRUE(w.fe->ok());
  // One frame comes before the key, so there is a picture to save.
  w.Frame();
  w.Key(SDLK_F12);
  // The file is read with no frame in between, so it must be written while the key is being
  // handled.
  const Image img(o.screenshotKeyPath);
  ASSERT_TRUE(img.ok());
  EXPECT_EQ(img.width(), 720);
  EXPECT_EQ(img.height(), 1280);
}

}  // namespace
}  // namespace wr::render::testing
