#pragma once
#include <string>

namespace wr::net {

// One match of the player's history, every field as the server's text.
struct History {
  std::string OpponentUserId;
  std::string OpponentName;
  std::string OpponentAvatar;
  std::string matchAnswer;  // the match's hidden word
  std::string matchStatus;  // the outcome code ("victory", "defeat", "draw", ...)
  std::string level;
};

}  // namespace wr::net
