/*
 * Forwards each analytics call to the client found at that moment; no pointer is kept between
 * calls, and without a client the call is dropped.
 */
#include "tracking/GameAnalytics.h"

#include "tracking/TrackingServices.h"

namespace wr::tracking {

void GameAnalytics::Initialize(const platform::Engine& engine) {
  if (AnalyticsSdk* analytics = FindAnalytics(engine)) analytics->Initialize();
}

void GameAnalytics::NewDesignEvent(const platform::Engine& engine, const std::string& eventId) {
  if (AnalyticsSdk* analytics = FindAnalytics(engine)) analytics->NewDesignEvent(eventId);
}

}  // namespace wr::tracking
