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
  // submit and hint buttons hand over to these.
  virtual void Submit() = 0;
  virtual void HintRed() = 0;
  virtual void HintYellow() = 0;
  virtual void HintGreen() = 0;
};

}  // namespace wr::board
