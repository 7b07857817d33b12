#pragma once
// One row of the board: five cells in letter order (cell 0 holds the first letter typed;
// the row's layout draws it on the right). A typed letter pops into its cell; a scored
// cell turns over and shows its score when it is edge-on, one cell after the other.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Widgets.h"

namespace wr::board {

class WordFrame;

class WordElement final : public platform::Component {
public:
  static constexpr double kPopSeconds = 0.12;
  static constexpr double kFlipSeconds = 0.4;                                // one cell's turn
  static constexpr double kFlipStagger = 0.2;                                // between the turns of neighbouring cells
  static constexpr double kRevealSeconds = 4 * kFlipStagger + kFlipSeconds;  // a whole row

  std::vector<WordFrame*> WordFrames;
  int ActiveIndex = 0;                                   // the next cell to fill, 0 to 5
  platform::Color Color = platform::Color::TextOnWrong;  // the letter colour of a cell scored wrong
  // The letter colours on the other looks.
  platform::Color TypedColor = platform::Color::TextOnUnscored;
  platform::Color CorrectColor = platform::Color::TextOnCorrect;
  platform::Color IncludedColor = platform::Color::TextOnIncluded;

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
  // Turns cell `index` over `delay` seconds from now and gives it the look of LetterStatus
  // `code` at the middle of its turn (at once, unturned, with reduced motion); a code
  // other than 0, 1, 2 leaves the cell as it is.
  void RevealStatus(int index, int code, double delay);

private:
  WordFrame* Cell(int index) const;
  void Fill(int index, const std::string& character);
  void ShowCode(int index, int code);
  void SetLetterColor(int index, platform::Color color);
};

}  // namespace wr::board
