#pragma once
// The push and analytics services' shared clients live on the long-lived object
// "TrackingServices", made at the program's start; the client takes them from there.

#include "names/Names.h"
#include "platform/Engine.h"
#include "tracking/AnalyticsSdk.h"
#include "tracking/PushSdk.h"

namespace wr::tracking {

inline PushSdk* FindPush(const platform::Engine& engine) {
  return engine.FindComponent<PushSdk>(names::object::TrackingServices);
}
inline AnalyticsSdk* FindAnalytics(const platform::Engine& engine) {
  return engine.FindComponent<AnalyticsSdk>(names::object::TrackingServices);
}

}  // namespace wr::tracking
