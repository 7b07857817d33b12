#pragma once
// What the client uses of the analytics service: initialise (the SDK reads its game key
// and secret key from its own settings), and send a design event.

#include <string>

namespace wr::tracking {

class AnalyticsSdk {
public:
  virtual ~AnalyticsSdk() = default;
  virtual void Initialize() = 0;
  virtual void NewDesignEvent(const std::string& eventId) = 0;
};

}  // namespace wr::tracking
