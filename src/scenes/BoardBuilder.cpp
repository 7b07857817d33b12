#include "scenes/BoardBuilder.h"
#include "names/Names.h"

#include <string>

#include "board/KeyboardKey.h"
#include "board/WordElement.h"
#include "board/WordFrame.h"
#include "scenes/ScoreMarkBuilder.h"

namespace wr::scenes {

using ui::GameObject;
namespace colors = ui::colors;

namespace {

// Ten rows must fit between the header and the keyboard on the phone-shaped canvas: the
// rows share the board's height, a tenth each, and the cells keep a fixed width.
constexpr int kRows = 10;
constexpr float kCellWidth = 76, kCellGap = 8, kRowGap = 6;
constexpr float kKeyboardHeight = 346;
constexpr float kKeyWidth = 54, kKeyHeight = 74, kKeyGap = 5, kKeyRowGap = 6, kKeysTop = 10;
constexpr float kBottomLineHeight = 80, kBottomLineY = 12;  // submit, hints and remove

// Places child `index` of a right-to-left line of `count` items of width `w`, as high as
// the parent: index 0 at the right end.
void PlaceInRow(GameObject& o, int index, int count, float w, float gap) {
  const float span = static_cast<float>(count) * w + static_cast<float>(count - 1) * gap;
  o.rect.anchorMin = {0.5f, 0};
  o.rect.anchorMax = {0.5f, 1};
  o.rect.pivot = {0.5f, 0.5f};
  o.rect.anchoredPosition = {span / 2 - w / 2 - static_cast<float>(index) * (w + gap), 0};
  o.rect.sizeDelta = {w, 0};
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

// One cell: its plain background, the typed look (a frame), the three scored looks with
// their marks, the hint letter in a corner and the letter.
board::WordFrame& Cell(GameObject& row, int index, bool marks) {
  GameObject& cell = ui::Image(row, "Cell" + std::to_string(index), "", colors::Unscored);
  cell.image->cornerRadius = 10;
  PlaceInRow(cell, index, 5, kCellWidth, kCellGap);
  auto& frame = cell.AddComponent<board::WordFrame>();
  GameObject& enter = Look(cell, "ImageEnter", colors::Neutral, false);
  GameObject& inner = ui::Image(enter, "Inside", "", colors::Panel);
  inner.image->cornerRadius = 7;
  ui::Stretch(inner, 4);
  frame.ImageEnter = &enter;
  frame.ImageWrong = &Look(cell, "ImageWrong", colors::Wrong, false);
  frame.ImageIncluded = &Look(cell, "ImageIncluded", colors::Included, false);
  frame.ImageCorrect = &Look(cell, "ImageCorrect", colors::Correct, false);
  AddScoreMark(*frame.ImageIncluded, 1, colors::Included, kCellMark, marks);
  AddScoreMark(*frame.ImageCorrect, 2, colors::Correct, kCellMark, marks);
  GameObject& hint = ui::RtlText(cell, "RtlText_WordCurrectHint", "", 20, colors::TextOnUnscored);
  ui::Place(hint, {1, 1}, {-3, -1}, {26, 26});
  hint.SetActive(false);
  frame.RtlText_WordCurrectHint = &hint;
  GameObject& letter = ui::RtlText(cell, "character", "", 40, colors::TextOnUnscored);
  ui::Stretch(letter, 2);
  frame.character = &letter;
  return frame;
}

void BuildRows(GameObject& boardObject, board::GameHandler& board, const BoardLayout& layout) {
  GameObject& view = boardObject.AddChild("wordlist");
  view.rect.anchorMin = {0, 0};
  view.rect.anchorMax = {1, 1};
  view.rect.pivot = {0.5f, 1};
  view.rect.anchoredPosition = {0, -layout.top - kRowGap};
  view.rect.sizeDelta = {0, -(layout.top + kKeyboardHeight + 2 * kRowGap)};
  view.scroll = platform::ScrollViewWidget{};
  board.wordlist = &view;

  // The content fills the view, so the rows never scroll out of it.
  GameObject& content = view.AddChild("Content");
  const float width = 5 * kCellWidth + 4 * kCellGap;
  content.rect.anchorMin = {0.5f, 0};
  content.rect.anchorMax = {0.5f, 1};
  content.rect.pivot = {0.5f, 1};
  content.rect.sizeDelta = {width, 0};
  for (int r = 0; r < kRows; ++r) {
    GameObject& row = content.AddChild("Row" + std::to_string(r));
    const float share = 1.f / static_cast<float>(kRows);
    row.rect.anchorMin = {0.5f, 1 - static_cast<float>(r + 1) * share};
    row.rect.anchorMax = {0.5f, 1 - static_cast<float>(r) * share};
    row.rect.pivot = {0.5f, 0.5f};
    row.rect.sizeDelta = {width, -kRowGap};
    auto& element = row.AddComponent<board::WordElement>();
    element.Color = colors::TextOnWrong;
    for (int c = 0; c < 5; ++c) element.WordFrames.push_back(&Cell(row, c, layout.marks));
    board.WordList.push_back(&row);
  }
}

GameObject& Key(GameObject& row, int index, int count, const std::string& letter, bool marks) {
  GameObject& key = row.AddChild("Key" + std::to_string(index));
  PlaceInRow(key, index, count, kKeyWidth, kKeyGap);
  key.button = platform::ButtonWidget{};
  auto& k = key.AddComponent<board::KeyboardKey>();
  key.button->onClick = [&k] { k.KeySelected(); };
  k.KeyWOrd = letter;
  // Each look carries the letter in the text colour made for it (the unscored one's is
  // the key's label) and its score's mark.
  auto look = [&](const char* name, ui::Color surface, int code, bool shown) {
    GameObject& l = Look(key, name, surface, shown);
    AddScoreMark(l, code, surface, kKeyMark, marks);
    GameObject& label = ui::RtlText(l, "KeyWord", letter, 30, colors::TextOn(surface));
    ui::Stretch(label);
    return &l;
  };
  k.Button_General = look("Button_General", colors::Unscored, -1, true);
  k.Button_Correct = look("Button_Correct", colors::Correct, 2, false);
  k.Button_Included = look("Button_Included", colors::Included, 1, false);
  k.Button_Wrong = look("Button_Wrong", colors::Wrong, 0, false);
  k.KeyWord = k.Button_General->Child("KeyWord");
  return key;
}

// A hint button with its price under a coin, and the spent look that replaces it.
void HintButton(GameObject& bar, board::UI_Keyboard& keyboard, board::GameHandler& board, int type, float x) {
  static const char* const kNames[] = {"WrongWords", "IncludedWords", "CorrectWords"};
  static const char* const kLabels[] = {"حذف حروف", "حروف موجود", "یک حرف"};
  const std::string name = kNames[type];
  const auto tap = [&board, type] {
    if (type == 0)
      board.WrongBtn();
    else if (type == 1)
      board.IncludedBtn();
    else
      board.CorrectBtn();
  };
  GameObject& button = ui::Button(bar, "Button_Ability_" + name, "", tap, colors::Header);
  ui::Place(button, {0.5f, 0}, {x, kBottomLineY}, {118, kBottomLineHeight});
  GameObject& label = ui::RtlText(button, "RtlText_Label", kLabels[type], 22, colors::LightText);
  ui::Place(label, {0.5f, 1}, {0, -4}, {112, 36});
  GameObject& coin = ui::Image(button, "Coin", "coin", colors::GoldColor);
  ui::Place(coin, {0.5f, 0}, {22, 8}, {28, 28});
  GameObject& price = ui::Text(button, "Price", "", 24, colors::LightText);
  ui::Place(price, {0.5f, 0}, {-20, 4}, {50, 36});
  GameObject& spent = ui::Image(bar, "Image_Notactive_" + name, "", colors::Neutral);
  spent.image->cornerRadius = 24;
  ui::Place(spent, {0.5f, 0}, {x, kBottomLineY}, {118, kBottomLineHeight});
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

  for (int r = 0; r < 3; ++r) {
    GameObject& row = pad.AddChild("KeyRow" + std::to_string(r));
    ui::Strip(row, true, kKeyHeight, kKeysTop + static_cast<float>(r) * (kKeyHeight + kKeyRowGap));
    int count = 0;
    while (count < 12 && kKeyboardRows[r][count]) ++count;
    for (int i = 0; i < count; ++i) Key(row, i, count, kKeyboardRows[r][i], layout.marks);
    board.KeyBoardRows.push_back(&row);
  }

  // The bottom line, right to left: submit, the hints, remove.
  GameObject& submit = ui::Button(
      pad, "Button_Submitte", "ثبت", [&board] { board.submit(); }, colors::Primary, 34);
  ui::Place(submit, {1, 0}, {-12, kBottomLineY}, {150, kBottomLineHeight});
  submit.SetActive(false);
  keyboard.Button_Submitte = &submit;
  GameObject& idle = ui::Image(pad, "Button_Submitte_NotActive", "", colors::Neutral);
  idle.image->cornerRadius = 24;
  ui::Place(idle, {1, 0}, {-12, kBottomLineY}, {150, kBottomLineHeight});
  GameObject& idleLabel = ui::RtlText(idle, "RtlText_Label", "ثبت", 34, colors::TextOnNeutral);
  ui::Stretch(idleLabel, 8);
  keyboard.Button_Submitte_NotActive = &idle;

  if (layout.hints)
    for (int type = 0; type < 3; ++type)
      HintButton(pad, keyboard, board, type, 117.f - 138.f * static_cast<float>(type));

  GameObject& remove = ui::Button(
      pad, "Button_Remove", "حذف", [&keyboard] { keyboard.Remove(); }, colors::Danger, 30);
  ui::Place(remove, {0, 0}, {12, kBottomLineY}, {110, kBottomLineHeight});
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
