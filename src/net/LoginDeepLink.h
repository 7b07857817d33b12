#pragma once
// Receives the deep link that returns from the account-link consent page, takes the
// authorisation code out of its query and hands it to the HTTP client on "Gamemanager".
// One receiver lives for the whole run; a second one stays inert. A link that started the
// process before any game manager exists is held until the main menu is reached (the
// handshake has then built the HTTP client); a link arriving later without a game
// manager is ignored.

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
  void OnFrame() override;

private:
  std::shared_ptr<bool> alive_;
  std::string pendingStart_;  // the start link, waiting for the main menu
};

}  // namespace wr::net
