#pragma once
// The ad networks' shared clients live on the long-lived object "AdNetworks", made at the
// program's start; the adapters take them from there.

#include "ads/AdiverySdk.h"
#include "ads/TapsellSdk.h"
#include "names/Names.h"
#include "platform/Engine.h"

namespace wr::ads {

inline TapsellSdk* FindTapsell(const platform::Engine& engine) {
  return engine.FindComponent<TapsellSdk>(names::object::AdNetworks);
}
inline AdiverySdk* FindAdivery(const platform::Engine& engine) {
  return engine.FindComponent<AdiverySdk>(names::object::AdNetworks);
}

}  // namespace wr::ads
