#pragma once
// The desktop stand-in of the push service's shared client, on "TrackingServices": every
// call is recorded with its time.

#include <memory>
#include <string>

#include "platform/Component.h"
#include "tracking/PushSdk.h"

namespace wr::tracking {

class CallRecorder;

class DesktopPush final : public platform::Component, public PushSdk {
public:
  DesktopPush(std::shared_ptr<CallRecorder> recorder, std::string appId);

  void Login(const std::string& userId) override;
  void AddTag(const std::string& tag) override;
  void IncrementUserAttribute(const std::string& name, double value) override;

protected:
  void OnCreate() override;
  void OnQuit() override;

private:
  std::shared_ptr<CallRecorder> recorder_;
  std::string appId_;
};

}  // namespace wr::tracking
