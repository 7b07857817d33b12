#include "scenes/TutorialSceneBuilder.h"

#include <array>
#include <string>

#include "board/KeyboardInput.h"
#include "board/RowNotice.h"
#include "board/UI_Keyboard.h"
#include "board/UI_Panel_ability.h"
#include "menu/SafeArea.h"
#include "names/Names.h"
#include "scenes/AbilityPanelBuilder.h"
#include "scenes/BoardBuilder.h"
#include "scenes/MatchHeaderBuilder.h"
#include "scenes/ResultPanelBuilder.h"
#include "scenes/ScoreMarkBuilder.h"
#include "scenes/UiKit.h"
#include "tracking/GameAnalytics.h"
#include "tutorial/TotorialsHandler.h"
#include "tutorial/TutorialWords.h"

namespace wr::scenes {

using tutorial::TotorialsHandler;
using ui::GameObject;
namespace colors = ui::colors;

namespace {

constexpr float kBoxWidth = 640;
constexpr float kLineWidth = 450;  // the text beside a sample

// One explanation line: a sample on the right and its text to the left of it, `y` below
// the top of the box.
GameObject& Line(GameObject& box, int index, float y, const char* text) {
  const std::string name = "Line" + std::to_string(index);
  GameObject& line = box.AddChild(name);
  ui::Place(line, {0.5f, 1}, {0, y}, {kBoxWidth - 40, 100});
  GameObject& label = ui::RtlText(line, "RtlText_Text", text, 28);
  label.text->align = platform::TextAlign::Right;
  // The text starts 140 from the line's right edge, clear of the widest sample (4 + 118 = 122),
  // and ends at 140 + 450 = 590 of the line's 600.
  ui::Place(label, {1, 0.5f}, {-140, 0}, {kLineWidth, 100});
  return line;
}

// A cell of the board in the scored look of `code`, with its letter: what the line
// explains, drawn in the colour role and with the mark the board uses for it.
void SampleCell(GameObject& line, int code, const char* letter, bool marks) {
  const ui::Color look = colors::ForStatus(code);
  GameObject& cell = ui::Image(line, "Sample", "", look);
  cell.image->cornerRadius = 10;
  ui::Place(cell, {1, 0.5f}, {-14, 0}, {90, 90});
  AddScoreMark(cell, code, look, kCellMark, marks);
  GameObject& text = ui::RtlText(cell, "RtlText_Letter", letter, 50, colors::TextOn(look));
  ui::Stretch(text, 4);
}

// A hint button as the keyboard shows it, with its label.
void SampleHint(GameObject& line, const char* label) {
  GameObject& chip = ui::Image(line, "Sample", "", colors::Header);
  chip.image->cornerRadius = 20;
  ui::Place(chip, {1, 0.5f}, {-4, 0}, {118, 80});
  GameObject& text = ui::RtlText(chip, "RtlText_Label", label, 22, colors::LightText);
  ui::Stretch(text, 4);
}

// An explanation panel: a box with a title, an opening text, its lines (added by the
// caller) and a closing text and button.
GameObject& ExplanationPanel(GameObject& parent, const char* name, float height, const char* title, const char* opening,
                             const char* closing, const char* button, TotorialsHandler& tutorial, GameObject** box) {
  // Starts from the common dialog and lays it out anew. `box` must not be null: it is dereferenced
  // here, and after the call it points to the new panel's box, where the caller adds the lines.
  GameObject& panel = ui::Dialog(parent, name, title, opening, true, box);
  ui::Place(**box, {0.5f, 0.5f}, {0, 0}, {kBoxWidth, height});
  GameObject& message = *(*box)->Child("RtlText_Message");
  message.text->fontSize = 30;
  // The opening text moves from the middle to the top and spans 120 to 290, so the first line can
  // start at 300. In a box 900 high the third line ends at 620 and the closing text starts at 630;
  // a lower box or a fourth line would make them overlap.
  ui::Place(message, {0.5f, 1}, {0, -120}, {kBoxWidth - 60, 170});
  GameObject& end = ui::RtlText(**box, "RtlText_Closing", closing, 28, colors::TextMuted);
  ui::Place(end, {0.5f, 0}, {0, 160}, {kBoxWidth - 60, 110});
  ui::DialogButton(
      **box, "Button_Ok", button, [&tutorial] { tutorial.BackBtn(); }, 0, 1);
  return panel;
}

// The explanations' texts.
constexpr char kColoursOpening[] =
    "یک کلمه پنج‌حرفی پنهان است. "
    "آن را با صفحه‌کلید پایین بنویس و «ثبت» را بزن. "
    "بعد از هر حدس، خانه‌ها نشان می‌دهند هر حرف کجاست:";
constexpr char kHintsOpening[] =
    "دکمه‌های صفحه‌کلید هم مثل خانه‌ها رنگ می‌گیرند. "
    "گیر کردی؟ از راهنماها کمک بگیر؛ هر کدام یک بار:";
constexpr char kClockOpening[] =
    "بالای صفحه زمانی را که مانده می‌بینی. "
    "اگر زمان تمام شود یا هر ده ردیف پر شود، بازی را باخته‌ای.";
constexpr char kClockClosing[] =
    "در مسابقه، تو و حریفت همزمان دنبال یک کلمه‌اید؛ "
    "هر که زودتر پیدایش کند برنده است و سکه جایزه می‌گیرد.";

void BuildExplanations(GameObject& parent, TotorialsHandler& tutorial, bool marks) {
  GameObject& all = ui::Group(parent, names::object::UI_Tutorials);
  all.SetActive(false);
  tutorial.UI_Tutorials = &all;
  GameObject* box = nullptr;

  tutorial.UI_Tutorials01 = &ExplanationPanel(all, names::object::UI_Tutorials01, 900, "کلمه را پیدا کن!",
                                              kColoursOpening, "ده بار فرصت حدس زدن داری.", "فهمیدم", tutorial, &box);
  SampleCell(Line(*box, 0, -300, "این حرف در جای درست است"), 2, "ب", marks);
  SampleCell(Line(*box, 1, -410, "این حرف هست، ولی جای دیگری"), 1, "ا", marks);
  SampleCell(Line(*box, 2, -520, "این حرف در کلمه نیست"), 0, "ر", marks);

  tutorial.UI_Tutorials02 = &ExplanationPanel(
      all, names::object::UI_Tutorials02, 900, "راهنماها", kHintsOpening,
      "در مسابقه‌ها راهنما سکه می‌خواهد؛ اینجا رایگان است.", "فهمیدم",
      tutorial, &box);
  SampleHint(Line(*box, 0, -300, "سه حرف را که در کلمه نیستند نشان می‌دهد"),
             "حذف حروف");
  SampleHint(Line(*box, 1, -410, "تا دو حرف از کلمه را نشان می‌دهد"), "حروف موجود");
  SampleHint(Line(*box, 2, -520, "یک حرف را در جای درستش می‌نویسد"), "یک حرف");

  tutorial.UI_Tutorials03 = &ExplanationPanel(all, names::object::UI_Tutorials03, 780, "زمان", kClockOpening,
                                              kClockClosing, "بزن بریم!", tutorial, &box);
  // The header's clock as it looks with a little time gone.
  GameObject& clock = ui::Image(*box, "SampleClock", "", colors::Header);
  clock.image->cornerRadius = 20;
  ui::Place(clock, {0.5f, 1}, {0, -300}, {300, 130});
  GameObject& time = ui::Text(clock, "Time", "4:12", 46, colors::LightText);
  time.text->bold = true;
  ui::Place(time, {0.5f, 1}, {0, -8}, {200, 64});
  GameObject& track = ui::Image(clock, "TimeBar", "", colors::Card);
  track.image->cornerRadius = 8;
  ui::Place(track, {0.5f, 0}, {0, 22}, {200, 16});
  GameObject& mask = ui::Image(track, "TimeMask", "", colors::Primary);
  mask.image->cornerRadius = 8;
  mask.image->fill = platform::FillMethod::Horizontal;
  mask.image->fillAmount = 0.84f;
  ui::Stretch(mask);
}

// The win and loss panels differ only in name, title and message, so one lambda makes both with
// the same two buttons: one goes on to loading, the other resets the scene.
void BuildResults(GameObject& parent, TotorialsHandler& tutorial) {
  const ResultButton play{"Button_Play", "شروع بازی", [&tutorial] { tutorial.OpenLoading(); }};
  const ResultButton again{"Button_Again", "دوباره", [&tutorial] { tutorial.ResetScene(); }};
  auto make = [&](const char* name, const char* title, const char* message) {
    // The values follow the order of the struct's fields: the four false are online, ownTries,
    // rivalTries and prize. A field inserted among them would shift the rest.
    ResultPanelLayout layout{name, title, message, false, false, false, false, "", {play, again}};
    // This field comes after the buttons and is true by default, so it has to be cleared
    // separately.
    layout.players = false;
    GameObject& panel = BuildResultPanel(parent, layout).gameObject();
    // The box is looked up by name and dereferenced at once, so the result panel must keep a child
    // called "Box".
    GameObject& box = *panel.Child("Box");
    ui::Place(box, {0.5f, 0.5f}, {0, 0}, {kBoxWidth, 560});
    GameObject& next = ui::RtlText(box, "RtlText_Next", "آموزش تمام شد؛ حالا نوبت بازی واقعی است.", 30);
    ui::Place(next, {0.5f, 1}, {0, -280}, {kBoxWidth - 60, 100});
    return &panel;
  };
  tutorial.UI_ResultWinSingleplayer = make(names::object::UI_ResultWinSingleplayer, "آفرین!", "کلمه را پیدا کردی");
  tutorial.UI_ResultLoseSingleplayer = make(names::object::UI_ResultLoseSingleplayer, "این بار نشد", "کلمه این بود");
}

// The free hint's confirmation, and what a match shows a player short of gold, reached
// from it for the same hint.
void BuildHintPanels(GameObject& parent, TotorialsHandler& tutorial) {
  GameObject* box = nullptr;
  GameObject& confirm = BuildAbilityPanel(parent, {.confirm = true, .free = true}, &box);
  ui::Place(*box, {0.5f, 0.5f}, {0, 0}, {620, 740});
  for (const char* content : {"WrongWords", "IncludedWords", "CorrectWords"})
    box->Child(content)->rect.anchoredPosition.y += 40;  // nearer the title of the taller box
  GameObject& noCoin = BuildAbilityPanel(parent, {.confirm = false, .free = true});
  auto* confirmed = confirm.GetComponent<board::UI_Panel_ability>();
  auto* shortOfGold = noCoin.GetComponent<board::UI_Panel_ability>();
  GameObject& link = ui::Button(
      *box, "Button_NoCoin", "اگر سکه کافی نداشتم؟",
      [&tutorial, confirmed, shortOfGold] {
        tutorial.OpenUI_Panel_abilityNoCoin();
        shortOfGold->SetInfo(confirmed->ActiveType);
      },
      colors::Neutral, 26);
  ui::Place(link, {0.5f, 0.5f}, {0, -170}, {400, 64});
  tutorial.UI_Panel_ability = &confirm;
  tutorial.UI_Panel_abilityNoCoin = &noCoin;
}

// A short message over an empty row of the board, hidden.
GameObject& Notice(GameObject& parent, board::GameHandler& board, const char* name, const char* text,
                   ui::Color color) {
  GameObject& notice = ui::Image(parent, name, "", color);
  notice.image->cornerRadius = 24;
  ui::Place(notice, {0.5f, 1}, {0, -kMatchHeaderHeight - 12}, {600, 60});
  notice.AddComponent<board::RowNotice>(board);
  GameObject& message = ui::RtlText(notice, "RtlText_Message", text, 30, colors::TextOn(color));
  ui::Stretch(message, 8);
  notice.SetActive(false);
  return notice;
}

// The keyboard of the tutorial: hints cost nothing, and a tap on the inactive submit
// button says why it is inactive.
void FitKeyboard(board::UI_Keyboard& keyboard, TotorialsHandler& tutorial) {
  for (GameObject* price : {keyboard.WrongHintPrice, keyboard.InCludedHintPrice, keyboard.CorrectHintPrice}) {
    // A price pointer may be null; that hint is then left as it is.
    if (!price) continue;
    // The coin is a sibling of the price, so it is found through the parent. It goes because a
    // free hint has no amount, and the label is then centred in the room it leaves.
    if (GameObject* coin = price->parent()->Child("Coin")) coin->SetActive(false);
    price->text->text = "رایگان";
    // The new text is a Persian word, so it needs right-to-left layout.
    price->text->rightToLeft = true;
    ui::Place(*price, {0.5f, 0}, {0, 6}, {110, 38});
  }
  if (GameObject* idle = keyboard.Button_Submitte_NotActive) {
    // Assigning a new widget replaces one the object may already have, so this handler is the only
    // one a tap runs.
    idle->button = platform::ButtonWidget{};
    idle->button->onClick = [&tutorial] { tutorial.OpenUI_WrongWord(); };
  }
}

}  // namespace

void BuildTutorialScene(platform::Engine& engine, std::vector<std::unique_ptr<GameObject>>& roots) {
  GameObject& root = ui::Canvas(roots, names::object::Canvas_Tutorial);
  auto& tutorial = root.AddComponent<TotorialsHandler>();
  tutorial.AnswerWords = tutorial::TutorialWords();
  tutorial.designEvent = [&engine](const std::string& id) { tracking::GameAnalytics::NewDesignEvent(engine, id); };
  GameObject& safe = ui::Group(root, names::object::SafeArea);
  safe.AddComponent<menu::SafeArea>();

  const bool marks = engine.appearance().scoreMarks;
  board::GameHandler& board = BuildBoard(safe, BoardLayout{kMatchHeaderHeight, true, marks});
  tutorial.GameHandler = &board;
  board.gameObject().AddComponent<board::KeyboardInput>();
  FitKeyboard(*board.UI_Keyboard, tutorial);
  board::UI_Header_Multiplayer& header = BuildHeaderStrip(safe, names::object::UI_Header_Multiplayer);
  GameObject& title = ui::RtlText(header.gameObject(), "RtlText_Title", "آموزش", 40, colors::LightText);
  title.text->bold = true;
  ui::Place(title, {1, 1}, {-30, -40}, {200, 70});

  tutorial.UI_WrongWord = &Notice(safe, board, names::object::UI_WrongWord, "کلمه باید پنج حرف داشته باشد", colors::Danger);
  tutorial.UI_HintNotice =
      &Notice(safe, board, names::object::UI_HintNotice,
              "این راهنما چیز تازه‌ای برای نشان دادن ندارد", colors::Neutral);
  BuildExplanations(safe, tutorial, marks);
  BuildHintPanels(safe, tutorial);
  BuildResults(safe, tutorial);

  GameObject& answer = ui::RtlText(root, names::object::ActiveWord, "", 20);
  answer.SetActive(false);
  tutorial.ActiveWordText = &answer;

  // The scene enters behind a clear input blocker and a veil that fades out; both go
  // after a second. The exit veil fades in when the player leaves.
  tutorial.UI_SceneChange = &ui::Overlay(root, names::object::UI_SceneChange, colors::Clear);
  tutorial.UI_SceneChange->SetActive(true);
  tutorial.EnterAnim = &ui::Overlay(root, names::object::EnterAnim, colors::Header);
  tutorial.EnterAnim->animator = platform::Animator{};
  tutorial.EnterAnim->animator->SetBool("Exit", true, engine.time().realTime);
  tutorial.EnterAnim->SetActive(true);
  tutorial.ExitAnim = &ui::Overlay(root, names::object::ExitAnim, colors::Header);
  tutorial.ExitAnim->animator = platform::Animator{};
}

}  // namespace wr::scenes
