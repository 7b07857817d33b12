#pragma once
#include <cstdint>
#include <string>

namespace wr::net {

// One avatar of the catalogue. The id is also its position in the catalogue.
struct AvatarsInfo {
  std::int32_t Id = 0;
  std::string avatarsprite;  // picture id
  bool Free = false;         // costs nothing; once true it stays true
  std::int32_t value = 0;    // price in gold
  bool Unlock = false;       // the player owns it
};

}  // namespace wr::net
