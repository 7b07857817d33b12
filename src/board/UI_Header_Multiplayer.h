#pragma once
// The match header above the board. Online ("UI_Header_Multiplayer"): both players, the
// clock of the league and both players' mini rows with try counts; at the end of the
// clock it turns a player already beaten into the final loss. Single-player (the same
// class on "UI_Header_Singleplayer"): the player's name, avatar, gold and level and the
// clock; no mini rows. Tutorial: a fixed five-minute clock whose end opens the
// tutorial's loss panel.

#include <string>

#include "board/MatchHeaderBase.h"
#include "names/Names.h"
#include "net/NetSeams.h"

namespace wr::board {

class UI_Header_Multiplayer final : public MatchHeaderBase, public net::GoldView {
public:
  static constexpr int kTutorialSeconds = 300;

  platform::GameObject* OwnPlayerTrys = nullptr;
  platform::GameObject* RivalPlayerTrys = nullptr;
  platform::GameObject* PlayerLevel = nullptr;  // single-player scene
  std::string sceneName;
  platform::GameObject* Coin = nullptr;  // single-player scene
  bool flagtime = false;                 // the end of the clock has been handled

  void setinfo();
  void SetinfoSinglePlayer();
  void setGoldNum() override;

protected:
  void OnShow() override;
  bool ShowsRows() const override { return sceneName == names::scene::Multiplayer; }
  void RowsChanged(bool own, int count) override;
  void Setup() override;
  void Expired() override;
};

}  // namespace wr::board
