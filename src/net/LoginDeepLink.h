#pragma once
// Receives the deep link that returns from the account-link consent page, takes the
// authorisation code out of its query and hands it to the HTTP client on "Gamemanager".
// One receiver lives for the whole run; a second one stays inert.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace wr::net {

class LoginDeepLink final : public platform::Component {
public:
  static LoginDeepLink* Instance;

  std::string deeplinkURL;

  void onDeepLinkActivated(const std::string& url);

  // The text between the first "?" and the next "?" (or the end), percent-decoded;
  // nullopt when the address has no "?", the code is empty, or it does not decode to
  // valid UTF-8 text without control characters.
  static std::optional<std::string> CodeFromLink(std::string_view url);

protected:
  void OnCreate() override;
  void OnDestroy() override;

private:
  std::shared_ptr<bool> alive_;
};

}  // namespace wr::net
