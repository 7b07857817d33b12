#pragma once
// The calls the client makes on the analytics service, through its shared client on
// "TrackingServices"; without one they do nothing.
//
// The loading scene initialises the service each time it starts; the tutorial's scene
// hands its design events (names::designEvent) to NewDesignEvent.

#include <string>

namespace wr::platform {
class Engine;
}

namespace wr::tracking {

class GameAnalytics {
public:
  static void Initialize(const platform::Engine& engine);
  static void NewDesignEvent(const platform::Engine& engine, const std::string& eventId);
};

}  // namespace wr::tracking
