/*
 * Plays the push service by writing each call to a CallRecorder, stamped with the engine's current
 * time. The recorder can be shared, so the flush at quit may also wait for lines from its other
 * users.
 */
#include "tracking/DesktopPush.h"

#include "platform/Engine.h"
#include "tracking/CallRecorder.h"

namespace wr::tracking {

// The recorder must not be null, since the calls below use it unchecked.
DesktopPush::DesktopPush(std::shared_ptr<CallRecorder> recorder, std::string appId)
    : recorder_(std::move(recorder)), appId_(std::move(appId)) {}

void DesktopPush::Login(const std::string& userId) {
  recorder_->Record(engine().Now(), "push", "login", {{"app", appId_}, {"userId", userId}});
}

void DesktopPush::AddTag(const std::string& tag) {
  recorder_->Record(engine().Now(), "push", "addTag", {{"tag", tag}});
}

void DesktopPush::IncrementUserAttribute(const std::string& name, double value) {
  recorder_->Record(engine().Now(), "push", "incrementUserAttribute", {{"name", name}, {"value", value}});
}

// The service lives for the whole run, like the SDK it stands in for.
void DesktopPush::OnCreate() {
  // Marks only a root object to survive scene loads; under a parent nothing is done here.
  if (!gameObject().parent()) engine().DontDestroyOnLoad(gameObject());
}

void DesktopPush::OnQuit() { recorder_->Flush(); }

}  // namespace wr::tracking
