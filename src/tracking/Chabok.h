#pragma once
// The push-service wrapper, on "Gamemanager": logs the player in once per life of its
// object (under the user id "Vashtello_" + the stored "Username" and the tag
// "Vashtello"), and counts ad results in a user attribute.

#include <string>

#include "ads/PushAttributes.h"
#include "net/NetSeams.h"
#include "platform/Component.h"
#include "tracking/PushSdk.h"

namespace wr::tracking {

class Chabok final : public platform::Component, public net::PushLogin, public ads::PushAttributes {
public:
  PushSdk* chabokPush = nullptr;
  bool LoginFlag = false;

  // Called at the end of every successful profile answer. Without the push service's
  // client the login is abandoned and the next answer tries again.
  void SetLogin() override;
  void AdsEvent(const std::string& AdsName) override;

  static constexpr char kUserIdPrefix[] = "Vashtello_";
  static constexpr char kTag[] = "Vashtello";

protected:
  void OnFirstShow() override;

private:
  PushSdk* Client();
};

}  // namespace wr::tracking
