#pragma once
#include <cstddef>
#include <vector>

#include "net/AvatarsInfo.h"
#include "platform/Component.h"

namespace wr::net {

// The avatar catalogue: which avatars are free or owned and what each costs. The entries
// are fixed by the client; the catalogue answer updates Free, Unlock and value. Lives on
// "Gamemanager".
class AvatarsStatus : public platform::Component {
public:
  // Entries 0..size-1, entry n showing the picture "avatar_<n>".
  explicit AvatarsStatus(std::size_t size);

  std::vector<AvatarsInfo> avatars;

  // Every entry with this id: a price of 0 makes it free for good; owned and price as given.
  void checkStatus(int id, bool unlock, int gold);
  // Every entry with this id becomes owned.
  void Unlock(int id);
};

}  // namespace wr::net
