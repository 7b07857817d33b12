#include "tracking/DesktopAnalytics.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "tracking/CallRecorder.h"

namespace wr::tracking {

DesktopAnalytics::DesktopAnalytics(std::shared_ptr<CallRecorder> recorder, std::string gameKey, std::string secretKey)
    : recorder_(std::move(recorder)), gameKey_(std::move(gameKey)), secretKey_(std::move(secretKey)) {
  platform::Log::AddSecret(secretKey_);
}

void DesktopAnalytics::Initialize() {
  initialized_ = true;
  recorder_->Record(engine().Now(), "analytics", "initialize", {{"gameKey", gameKey_}});
}

void DesktopAnalytics::NewDesignEvent(const std::string& eventId) {
  // The service would drop an event sent before its initialisation: say so in the log.
  if (!initialized_) platform::Log::Warn("analytics: a design event before the initialisation: " + eventId);
  recorder_->Record(engine().Now(), "analytics", "designEvent", {{"eventId", eventId}});
}

// The service lives for the whole run, like the SDK it stands in for.
void DesktopAnalytics::OnCreate() {
  if (!gameObject().parent()) engine().DontDestroyOnLoad(gameObject());
}

void DesktopAnalytics::OnQuit() { recorder_->Flush(); }

}  // namespace wr::tracking
