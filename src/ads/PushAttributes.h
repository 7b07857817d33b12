#pragma once

#include <string>

namespace wr::ads {

// The attribute that counts the ad results.
inline constexpr char kSinglePlayTryAttribute[] = "SinglePlayTry";

// The push service's per-player counters on "Gamemanager" (the push wrapper implements
// it). The ad coordinator counts every ad result it records; while no component
// implements it, nothing is counted.
class PushAttributes {
public:
  virtual ~PushAttributes() = default;
  virtual void AdsEvent(const std::string& AdsName) = 0;
};

}  // namespace wr::ads
