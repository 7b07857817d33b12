#include "board/WordElement.h"

#include "board/Ui.h"
#include "board/WordFrame.h"
#include "platform/Engine.h"

namespace wr::board {

WordFrame* WordElement::Cell(int index) const {
  if (index < 0 || index >= static_cast<int>(WordFrames.size())) return nullptr;
  return WordFrames[static_cast<std::size_t>(index)];
}

// Uses Cell's result without a test, so the index must be valid; SetSellsItem checks it before
// each call.
void WordElement::Fill(int index, const std::string& character) {
  WordFrame* cell = Cell(index);
  SetText(cell->character, character);
  SetImageEnter(index);
  engine().Animate(cell->gameObject(), platform::TweenKind::Pop, kPopSeconds);
}

void WordElement::SetLetterColor(int index, platform::Color color) {
  WordFrame* cell = Cell(index);
  if (cell && cell->character && cell->character->text) cell->character->text->color = color;
}

void WordElement::SetSellsItem(const std::string& character) {
  WordFrame* cell = Cell(ActiveIndex);
  if (!cell) return;  // the row is full
  if (TextOf(cell->character).empty()) {
    Fill(ActiveIndex, character);
    // If the cell at ActiveIndex already holds a letter, the next one is written instead: with
    // ActiveIndex 2 taken, the letter goes into cell 3 and ActiveIndex becomes 4.
    ActiveIndex += 1;
  } else if (Cell(ActiveIndex + 1)) {
    Fill(ActiveIndex + 1, character);
    ActiveIndex += 2;
  }
}

void WordElement::RemoveSellItem() {
  if (ActiveIndex <= 0) return;
  // ActiveIndex points one past the last letter, so it is lowered first: in a full row it goes
  // from 5 to 4 and cell 4 is cleared.
  ActiveIndex -= 1;
  if (WordFrame* cell = Cell(ActiveIndex)) {
    SetText(cell->character, "");
    Show(cell->ImageEnter, false);
  }
}

void WordElement::SetStatus(platform::GameObject* Active, int index) {
  WordFrame* cell = Cell(index);
  if (!cell) return;
  for (platform::GameObject* look : {cell->ImageEnter, cell->ImageWrong, cell->ImageIncluded, cell->ImageCorrect})
    Show(look, false);
  Show(Active, true);
}

// Each look gives the letter the colour that reads on it.
void WordElement::SetImageEnter(int index) {
  if (WordFrame* cell = Cell(index)) SetStatus(cell->ImageEnter, index);
  SetLetterColor(index, TypedColor);
}

void WordElement::SetImageCorrect(int index) {
  if (WordFrame* cell = Cell(index)) SetStatus(cell->ImageCorrect, index);
  SetLetterColor(index, CorrectColor);
}

void WordElement::SetImageIncluded(int index) {
  if (WordFrame* cell = Cell(index)) SetStatus(cell->ImageIncluded, index);
  SetLetterColor(index, IncludedColor);
}

void WordElement::SetImageWrong(int index) {
  if (WordFrame* cell = Cell(index)) SetStatus(cell->ImageWrong, index);
  SetLetterColor(index, Color);
}

void WordElement::ShowCode(int index, int code) {
  if (code == 2)
    SetImageCorrect(index);
  else if (code == 1)
    SetImageIncluded(index);
  else
    SetImageWrong(index);
}

void WordElement::RevealStatus(int index, int code, double delay) {
  WordFrame* cell = Cell(index);
  if (!cell || code < 0 || code > 2) return;
  // With reduced motion the row shows its scores at once, without turning.
  if (engine().appearance().reducedMotion) return ShowCode(index, code);
  engine().Animate(cell->gameObject(), platform::TweenKind::Flip, kFlipSeconds, delay);
  Invoke("RevealStatus", delay + kFlipSeconds / 2, [this, index, code] { ShowCode(index, code); });
}

void WordElement::AbilityCorrectWord(const std::string& Word, int index) {
  WordFrame* cell = Cell(index);
  if (!cell) return;  // a hint index outside the row
  SetText(cell->RtlText_WordCurrectHint, Word);
  Show(cell->RtlText_WordCurrectHint, true);
}

}  // namespace wr::board
