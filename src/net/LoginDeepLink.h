#pragma once
// Receives the deep link that returns from the account-link consent page, takes the
// authorisation code out of its query and hands it on once the main menu is up (the
// handshake has then built the HTTP client). One receiver lives for the whole run; a
// second one stays inert. A link arriving without a game manager is ignored, except the
// one that started the process, which waits for the main menu.
//
// A code is exchanged at once only when this client started that login (the account-link
// button marks it, for kLoginWindow); any other code would replace the stored account
// with another one, so the main menu asks the player first.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace wr::platform {
class Engine;
}

namespace wr::net {

class LoginDeepLink final : public platform::Component {
public:
  static LoginDeepLink* Instance;
  // How long after the account-link button a returning code counts as started here.
  static constexpr std::chrono::minutes kLoginWindow{5};

  std::string deeplinkURL;

  void onDeepLinkActivated(const std::string& url);

  // The text between the first "?" and the next "?" (or the end), percent-decoded;
  // nullopt when the address has no "?", the code is empty, or it does not decode to
  // valid UTF-8 text without control characters.
  static std::optional<std::string> CodeFromLink(std::string_view url);

  // The mark of a login this client started, kept in the preferences (the browser may
  // outlive the process).
  static void MarkLoginStarted(platform::Engine& engine);
  static bool LoginStartedHere(const platform::Engine& engine);

protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  void HandOver();

  std::shared_ptr<bool> alive_;
  std::string pendingCode_;  // waits for the main menu; never logged
};

}  // namespace wr::net
