/*
 * Logs the player in to the push service and passes ad counts on to it. Both go through Client,
 * which repeats the lookup while the cached pointer is null, so a service that appears after the
 * first show is still found.
 */
#include "tracking/Chabok.h"

#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "tracking/TrackingServices.h"

namespace wr::tracking {

void Chabok::OnFirstShow() { chabokPush = FindPush(engine()); }

PushSdk* Chabok::Client() {
  if (!chabokPush) chabokPush = FindPush(engine());
  return chabokPush;
}

void Chabok::SetLogin() {
  if (LoginFlag) return;
  PushSdk* push = Client();
  if (!push) {
    platform::Log::Warn("push: the service is not ready; the login waits for the next profile");
    return;
  }
  // The name is read at this moment; once LoginFlag is set, a changed Username is not sent again.
  push->Login(kUserIdPrefix + engine().preferences().GetString(names::pref::Username));
  push->AddTag(kTag);
  LoginFlag = true;
}

void Chabok::AdsEvent(const std::string& AdsName) {
  if (PushSdk* push = Client()) push->IncrementUserAttribute(AdsName, 1.0);
}

}  // namespace wr::tracking
