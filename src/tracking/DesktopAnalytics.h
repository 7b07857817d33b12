#pragma once
// The desktop stand-in of the analytics service, on "TrackingServices": every call is
// recorded with its time. The game key goes into the record of each initialisation; the
// secret key never leaves this object.

#include <memory>
#include <string>

#include "platform/Component.h"
#include "tracking/AnalyticsSdk.h"

namespace wr::tracking {

class CallRecorder;

class DesktopAnalytics final : public platform::Component, public AnalyticsSdk {
public:
  DesktopAnalytics(std::shared_ptr<CallRecorder> recorder, std::string gameKey, std::string secretKey);

  void Initialize() override;
  void NewDesignEvent(const std::string& eventId) override;
  bool initialized() const { return initialized_; }

protected:
  void OnCreate() override;
  void OnQuit() override;

private:
  std::shared_ptr<CallRecorder> recorder_;
  std::string gameKey_;
  std::string secretKey_;
  bool initialized_ = false;
};

}  // namespace wr::tracking
