#pragma once
// The extended header, a panel of the online match: both players with their levels, the
// player's gold, the clock and both players' full lists of mini rows. Filled each time it
// opens; its clock runs while it shows and does nothing when the time runs out.

#include "board/MatchHeaderBase.h"

namespace wr::board {

class UI_Header_MultiplayerExtended final : public MatchHeaderBase {
public:
  // The header strip's clock ticks; this one only pulses.
  UI_Header_MultiplayerExtended() { TickClip.clear(); }

  platform::GameObject* OwnPlayerLevel = nullptr;
  platform::GameObject* RivalPlayerLevel = nullptr;
  platform::GameObject* RtlText_CoinNumber = nullptr;

  void setinfo();

protected:
  void OnShow() override;
  void Setup() override { setinfo(); }
};

}  // namespace wr::board
