#pragma once
// The price of a hint in the current match: the profile's HintCost for the match type of
// the last start (the match state's ActiveLeagueIndex), then the hint type (0 wrong
// letters, 1 included letters, 2 one correct letter). None when the profile lacks it.

#include <optional>

namespace wr::match {
class SocketHandler;
}
namespace wr::net {
class userInfo;
}

namespace wr::board {

std::optional<int> HintPrice(const net::userInfo* profile, const match::SocketHandler* link, int type);

}  // namespace wr::board
