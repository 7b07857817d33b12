#pragma once
// The rival of the current match, from the player's "user" object in "provideMatch".

#include <string>

namespace wr::match {

struct OtherPlayerInfo {
  std::string Id;           // "id"
  std::string Displayname;  // "name"
  int level = 0;            // "level"
  std::string FriendCode;   // "tag"
  int win = 0;              // "win"
  int loss = 0;             // "loss"
  int Avatar = 0;           // "avatar", kept from the previous rival when absent

  bool operator==(const OtherPlayerInfo&) const = default;
};

}  // namespace wr::match
