#pragma once
// What the board screens call on the tutorial controller (on "Canvas_Tutorial"), which
// lives in a later folder and implements this.

#include <string>

namespace wr::board {

class TutorialScreen {
public:
  virtual ~TutorialScreen() = default;
  virtual void OpenUI_ResultLose() = 0;        // the tutorial's loss panel
  virtual std::string ActiveWord() const = 0;  // the tutorial's hidden word
  // The tutorial scores the typed word itself and gives its hints for free: the board's
  // submit button hands over to Submit, a hint button to the tutorial's hint panel for
  // that type, whose confirmation gives the hint and closes the panel (BackBtn).
  virtual void Submit() = 0;
  virtual void OpenHintPanel(int type) = 0;
  virtual void HintRed() = 0;
  virtual void HintYellow() = 0;
  virtual void HintGreen() = 0;
  virtual void BackBtn() = 0;
  // Something lies over the board (an explanation, a result, the scene's veil): the
  // physical keyboard does not type then, as a tap could not.
  virtual bool BoardCovered() const = 0;
};

}  // namespace wr::board
