/*
 * Builds entries whose ids run from 0 and later updates them by a scan for the id; an unknown id
 * changes nothing.
 */
#include "net/AvatarsStatus.h"

#include <string>

namespace wr::net {

AvatarsStatus::AvatarsStatus(std::size_t size) {
  avatars.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    AvatarsInfo a;
    a.Id = static_cast<std::int32_t>(i);
    a.avatarsprite = "avatar_" + std::to_string(i);
    avatars.push_back(std::move(a));
  }
}

void AvatarsStatus::checkStatus(int id, bool unlock, int gold) {
  for (auto& a : avatars) {
    if (a.Id != id) continue;
    // Free is only set, not cleared: a later price of 50 changes value but leaves it true.
    if (gold == 0) a.Free = true;
    a.Unlock = unlock;
    a.value = gold;
  }
}

void AvatarsStatus::Unlock(int id) {
  for (auto& a : avatars)
    if (a.Id == id) a.Unlock = true;
}

}  // namespace wr::net
