/*
 * Looks up a price in a two-level table, by league and then by hint type.
 */
#include "board/HintPrice.h"

#include "match/SocketHandler.h"
#include "net/userInfo.h"

namespace wr::board {

std::optional<int> HintPrice(const net::userInfo* profile, const match::SocketHandler* link, int type) {
  if (!profile || !link || type < 0) return std::nullopt;
  const int league = link->WithState([](const match::MatchState& s) { return s.ActiveLeagueIndex; });
  // With three price lists, leagues 0 to 2 pass; -1 or 3 gives no price.
  if (league < 0 || league >= static_cast<int>(profile->HintCost.size())) return std::nullopt;
  const auto& prices = profile->HintCost[static_cast<std::size_t>(league)];
  if (type >= static_cast<int>(prices.size())) return std::nullopt;
  return prices[static_cast<std::size_t>(type)];
}

}  // namespace wr::board
