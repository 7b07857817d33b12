#pragma once
// The physical keyboard on the board, on the "GameHandler" object: a letter presses the
// on-screen key that types it, Backspace the remove button and Enter the submit button,
// under their rules (waiting mode, the clock's edge, five letters). Keys count only
// while the player could tap the board: no panel, result, busy overlay or scene change
// over it. The match scenes and the tutorial alike.

#include <string>

#include "platform/Component.h"

namespace wr::board {

class GameHandler;
class KeyboardKey;

class KeyboardInput final : public platform::Component {
public:
  // The on-screen key that types `letter`, if the keyboard has one.
  KeyboardKey* KeyFor(const std::string& letter) const;

protected:
  void OnShow() override;
  void OnHide() override;
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  bool BoardCovered(const GameHandler& board) const;
  void Submit(GameHandler& board) const;
};

}  // namespace wr::board
