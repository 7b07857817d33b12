#pragma once
// How GoogleTest prints the server core's enums in a failed comparison: by name.

#include <ostream>

#include "core/Store.h"

namespace wrs {

inline void PrintTo(UnlockResult r, std::ostream* os) {
  switch (r) {
    case UnlockResult::Unlocked: *os << "UnlockResult::Unlocked"; return;
    case UnlockResult::AlreadyOwned: *os << "UnlockResult::AlreadyOwned"; return;
    case UnlockResult::UnknownAsset: *os << "UnlockResult::UnknownAsset"; return;
    case UnlockResult::NotEnoughGold: *os << "UnlockResult::NotEnoughGold"; return;
  }
  *os << "UnlockResult(" << static_cast<int>(r) << ')';
}

}  // namespace wrs
