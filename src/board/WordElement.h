#pragma once
// One row of the board: five cells in letter order (cell 0 holds the first letter typed;
// the row's layout draws it on the right).

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Widgets.h"

namespace wr::board {

class WordFrame;

class WordElement final : public platform::Component {
public:
  std::vector<WordFrame*> WordFrames;
  int ActiveIndex = 0;                                   // the next cell to fill, 0 to 5
  platform::Color Color = platform::Color::TextOnWrong;  // the letter colour of a cell scored wrong

  // Writes a letter into the next free cell and gives it the typed look. Never writes
  // past the fifth cell.
  void SetSellsItem(const std::string& character);
  // Clears the last filled cell.
  void RemoveSellItem();
  void SetImageEnter(int index);
  void SetImageCorrect(int index);
  void SetImageIncluded(int index);
  void SetImageWrong(int index);
  // Hides the four looks of cell `index` and shows `Active`, one of them.
  void SetStatus(platform::GameObject* Active, int index);
  // Shows a correct-letter hint in cell `index`.
  void AbilityCorrectWord(const std::string& Word, int index);

private:
  WordFrame* Cell(int index) const;
  void Fill(int index, const std::string& character);
};

}  // namespace wr::board
