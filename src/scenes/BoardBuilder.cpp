/*
 * Builds the word board as a tree of objects and wires it to its game components. The board
 * component is created first, because the rows, the keyboard and the button callbacks all refer to
 * it. Rows and cells are registered in display order, so their list positions serve as row and
 * letter indexes. Cells, keys and hint buttons are made with their alternative looks already in
 * place, and play only has to show or hide them. The pointers and references passed around do not
 * own anything; the object tree does.
 */
#include "scenes/BoardBuilder.h"
#include "names/Names.h"

#include <string>

#include "board/KeyboardKey.h"
#include "board/WordElement.h"
#include "board/WordFrame.h"

namespace wr::scenes {

using ui::GameObject;
namespace colors = ui::colors;

namespace {

constexpr float kCell = 96, kCellGap = 8, kRows = 10;
constexpr float kKeyboardHeight = 420;
constexpr float kKeyWidth = 54, kKeyHeight = 86, kKeyGap = 5;

// Places child `index` of a right-to-left line of `count` items of width `w`: index 0 at
// the right end.
void PlaceInLine(GameObject& o, int index, int count, float w, float h, float gap, float y) {
  // Items are placed by their centres around the middle of the parent. Five cells of 96 with gaps
  // of 8 span 512, so index 0 lands at x = 208 and index 4 at x = -208.
  const float span = static_cast<float>(count) * w + static_cast<float>(count - 1) * gap;
  const float x = span / 2 - w / 2 - static_cast<float>(index) * (w + gap);
  ui::Place(o, {0.5f, 1}, {x, y}, {w, h});
}

// Makes one switchable layer that covers its parent completely; callers keep the returned object
// to turn it on or off later.
GameObject& Look(GameObject& parent, const char* name, ui::Color color, bool shown) {
  GameObject& look = ui::Image(parent, name, "", color);
  look.image->cornerRadius = 10;
  ui::Stretch(look);
  look.SetActive(shown);
  return look;
}

// One cell: its plain background, the typed look (a frame), the three scored looks, the
// hint letter in a corner and the letter.
board::WordFrame& Cell(GameObject& row, int index) {
  GameObject& cell = ui::Image(row, "Cell" + std::to_string(index), "", colors::Unscored);
  cell.image->cornerRadius = 10;
  PlaceInLine(cell, index, 5, kCell, kCell, kCellGap, 0);
  auto& frame = cell.AddComponent<board::WordFrame>();
  GameObject& enter = Look(cell, "ImageEnter", colors::Neutral, false);
  // The panel-coloured inside is inset by 4, so only a thin neutral rim of the typed look remains
  // visible.
  GameObject& inner = ui::Image(enter, "Inside", "", colors::Panel);
  inner.image->cornerRadius = 7;
  ui::Stretch(inner, 4);
  frame.ImageEnter = &enter;
  frame.ImageWrong = &Look(cell, "ImageWrong", colors::Wrong, false);
  frame.ImageIncluded = &Look(cell, "ImageIncluded", colors::Included, false);
  frame.ImageCorrect = &Look(cell, "ImageCorrect", colors::Correct, false);
  // The hint and the letter are added after the looks so that they are drawn over whichever look
  // is showing.
  GameObject& hint = ui::RtlText(cell, "RtlText_WordCurrectHint", "", 26, colors::TextOnUnscored);
  ui::Place(hint, {1, 1}, {-4, -2}, {34, 34});
  hint.SetActive(false);
  frame.RtlText_WordCurrectHint = &hint;
  GameObject& letter = ui::RtlText(cell, "character", "", 52, colors::TextOnUnscored);
  ui::Stretch(letter, 4);
  frame.character = &letter;
  return frame;
}

void BuildRows(GameObject& boardObject, board::GameHandler& board, const BoardLayout& layout) {
  GameObject& view = boardObject.AddChild("wordlist");
  // The anchors span the whole parent, so the negative size below is an amount taken off it. With
  // the default top of 190, the view starts 190 under the parent's top edge and is 610 shorter,
  // ending where the 420-high keyboard begins.
  view.rect.anchorMin = {0, 0};
  view.rect.anchorMax = {1, 1};
  view.rect.pivot = {0.5f, 1};
  view.rect.anchoredPosition = {0, -layout.top};
  view.rect.sizeDelta = {0, -(layout.top + kKeyboardHeight)};
  view.scroll = platform::ScrollViewWidget{};
  board.wordlist = &view;

  GameObject& content = view.AddChild("Content");
  // One row takes 104 units. The content is 1048 high: row 0 starts 8 below its top, and row 9
  // starts at 944 and ends at 1040, which leaves the same gap of 8 at the bottom.
  const float pitch = kCell + kCellGap;
  ui::Place(content, {0.5f, 1}, {0, 0}, {5 * kCell + 4 * kCellGap, kRows * pitch + kCellGap});
  for (int r = 0; r < static_cast<int>(kRows); ++r) {
    GameObject& row = content.AddChild("Row" + std::to_string(r));
    ui::Place(row, {0.5f, 1}, {0, -kCellGap - static_cast<float>(r) * pitch}, {5 * kCell + 4 * kCellGap, kCell});
    auto& element = row.AddComponent<board::WordElement>();
    element.Color = colors::TextOnWrong;
    // Cell 0 is pushed first and sits at the right end, so the frame index follows the reading
    // order of the word.
    for (int c = 0; c < 5; ++c) element.WordFrames.push_back(&Cell(row, c));
    board.WordList.push_back(&row);
  }
}

// Builds a key whose tap goes to its own KeyboardKey component. The general look is the only one
// shown at first; the component gets pointers to all four.
GameObject& Key(GameObject& row, int index, int count, const std::string& letter) {
  GameObject& key = row.AddChild("Key" + std::to_string(index));
  PlaceInLine(key, index, count, kKeyWidth, kKeyHeight, kKeyGap, 0);
  key.button = platform::ButtonWidget{};
  auto& k = key.AddComponent<board::KeyboardKey>();
  key.button->onClick = [&k] { k.KeySelected(); };
  k.KeyWOrd = letter;
  // Each look carries the letter in the text colour made for it; the unscored one's is
  // the key's label.
  auto look = [&](const char* name, ui::Color surface, bool shown) {
    GameObject& l = Look(key, name, surface, shown);
    GameObject& label = ui::RtlText(l, "KeyWord", letter, 32, colors::TextOn(surface));
    ui::Stretch(label);
    return &l;
  };
  k.Button_General = look("Button_General", colors::Unscored, true);
  k.Button_Correct = look("Button_Correct", colors::Correct, false);
  k.Button_Included = look("Button_Included", colors::Included, false);
  k.Button_Wrong = look("Button_Wrong", colors::Wrong, false);
  // The label is looked up by name inside the general look, so this has to come after that look is
  // built and must match the name used in the lambda.
  k.KeyWord = k.Button_General->Child("KeyWord");
  return key;
}

// A hint button with its price under a coin, and the spent look that replaces it.
void HintButton(GameObject& bar, board::UI_Keyboard& keyboard, board::GameHandler& board, int type, float x) {
  // Both tables are indexed by type, in the same order as the branches below: 0 wrong, 1 included,
  // 2 correct. A type outside 0 to 2 would read past their ends.
  static const char* const kNames[] = {"WrongWords", "IncludedWords", "CorrectWords"};
  static const char* const kLabels[] = {"حذف حروف", "حروف موجود", "یک حرف"};
  const std::string name = kNames[type];
  // The type is captured by value because it is a parameter that is gone by the time of the tap;
  // the board is captured by reference and has to outlive the button.
  const auto tap = [&board, type] {
    if (type == 0)
      board.WrongBtn();
    else if (type == 1)
      board.IncludedBtn();
    else
      board.CorrectBtn();
  };
  GameObject& button = ui::Button(bar, "Button_Ability_" + name, "", tap, colors::Header);
  ui::Place(button, {0.5f, 0}, {x, 20}, {118, 90});
  GameObject& label = ui::RtlText(button, "RtlText_Label", kLabels[type], 22, colors::LightText);
  ui::Place(label, {0.5f, 1}, {0, -6}, {112, 40});
  GameObject& coin = ui::Image(button, "Coin", "coin", colors::GoldColor);
  ui::Place(coin, {0.5f, 0}, {22, 10}, {30, 30});
  GameObject& price = ui::Text(button, "Price", "", 24, colors::LightText);
  ui::Place(price, {0.5f, 0}, {-20, 6}, {50, 38});
  GameObject& spent = ui::Image(bar, "Image_Notactive_" + name, "", colors::Neutral);
  spent.image->cornerRadius = 24;
  // Same position and size as the button, so swapping the two does not shift the line.
  ui::Place(spent, {0.5f, 0}, {x, 20}, {118, 90});
  GameObject& spentLabel = ui::RtlText(spent, "RtlText_Label", kLabels[type], 22, colors::TextOnNeutral);
  ui::Stretch(spentLabel, 6);
  spent.SetActive(false);
  if (type == 0) {
    keyboard.Button_Ability_WrongWords = &button;
    keyboard.Image_Notactive_WrongWords = &spent;
    keyboard.WrongHintPrice = &price;
  } else if (type == 1) {
    keyboard.Button_Ability_IncludedWords = &button;
    keyboard.Image_Notactive_IncludedWords = &spent;
    keyboard.InCludedHintPrice = &price;
  } else {
    keyboard.Button_Ability_CorrectWords = &button;
    keyboard.Image_Notactive_CorrectWords = &spent;
    keyboard.CorrectHintPrice = &price;
  }
}

void BuildKeyboard(GameObject& boardObject, board::GameHandler& board, const BoardLayout& layout) {
  GameObject& pad = ui::Image(boardObject, "UI_Keyboard", "", colors::Panel);
  ui::Strip(pad, false, kKeyboardHeight);
  auto& keyboard = pad.AddComponent<board::UI_Keyboard>();
  board.UI_Keyboard = &keyboard;

  // Rows start 12, 104 and 196 below the pad's top edge. The last one ends at 282, clear of the
  // bottom buttons, which begin 310 down.
  for (int r = 0; r < 3; ++r) {
    GameObject& row = pad.AddChild("KeyRow" + std::to_string(r));
    ui::Strip(row, true, kKeyHeight, 12 + static_cast<float>(r) * (kKeyHeight + 6));
    // Counts up to the first null entry. The first row fills all 12 places and has no null, so the
    // bound must be tested before the entry is read. Its 12 keys span 703 units, just inside the
    // 720-wide canvas.
    int count = 0;
    while (count < 12 && kKeyboardRows[r][count]) ++count;
    for (int i = 0; i < count; ++i) Key(row, i, count, kKeyboardRows[r][i]);
    board.KeyBoardRows.push_back(&row);
  }

  // The bottom line, right to left: submit, the hints, remove.
  GameObject& submit = ui::Button(
      pad, "Button_Submitte", "ثبت", [&board] { board.submit(); }, colors::Primary, 34);
  ui::Place(submit, {1, 0}, {-12, 20}, {150, 90});
  // Submit and its idle twin share one spot, and the idle one shows first.
  submit.SetActive(false);
  keyboard.Button_Submitte = &submit;
  GameObject& idle = ui::Image(pad, "Button_Submitte_NotActive", "", colors::Neutral);
  idle.image->cornerRadius = 24;
  ui::Place(idle, {1, 0}, {-12, 20}, {150, 90});
  GameObject& idleLabel = ui::RtlText(idle, "RtlText_Label", "ثبت", 34, colors::TextOnNeutral);
  ui::Stretch(idleLabel, 8);
  keyboard.Button_Submitte_NotActive = &idle;

  // The hint centres fall at 117, -21 and -159 from the middle. At 118 wide each, that leaves gaps
  // of 20 between them and room for submit on the right and remove on the left. Without hints, the
  // keyboard's hint pointers are not set here.
  if (layout.hints)
    for (int type = 0; type < 3; ++type)
      HintButton(pad, keyboard, board, type, 117.f - 138.f * static_cast<float>(type));

  GameObject& remove = ui::Button(
      pad, "Button_Remove", "حذف", [&keyboard] { keyboard.Remove(); }, colors::Danger, 30);
  ui::Place(remove, {0, 0}, {12, 20}, {110, 90});
}

}  // namespace

// Returns the component, not its object; both belong to the tree under the parent, so the
// reference lasts only as long as that tree.
board::GameHandler& BuildBoard(GameObject& parent, const BoardLayout& layout) {
  GameObject& boardObject = ui::Group(parent, names::object::GameHandler);
  auto& board = boardObject.AddComponent<board::GameHandler>();
  BuildRows(boardObject, board, layout);
  BuildKeyboard(boardObject, board, layout);
  return board;
}

}  // namespace wr::scenes
