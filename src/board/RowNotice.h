#pragma once
// A short notice over the board (a guess that is not a word, a hint with nothing new)
// that lays itself over an empty row whenever it is shown: the row after the one being
// typed, or the one before it on the last row. It never hides a played guess or the
// letters being typed, and it keeps its own width.

#include "platform/Component.h"

namespace wr::board {

class GameHandler;

class RowNotice final : public platform::Component {
public:
  explicit RowNotice(GameHandler& board) : board_(board) {}

protected:
  void OnShow() override;

private:
  GameHandler& board_;
};

}  // namespace wr::board
