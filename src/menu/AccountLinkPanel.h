#pragma once
// Asks the player before a sign-in code that this client did not ask for is used: such a
// code may belong to another account, which would then replace the stored one (a guest
// account not linked to Google would be lost for good). Shown over the main menu, outside
// its panel stack.

#include <string>

#include "platform/Component.h"

namespace wr::menu {

class AccountLinkPanel final : public platform::Component {
public:
  // Keeps the code (never logged or shown) and shows the panel.
  void Ask(const std::string& code);
  // The code goes to the server; its answer restarts the client on that account.
  void OkBtn();
  // The code is dropped: nothing changes.
  void NoThanks();

private:
  std::string code_;
};

}  // namespace wr::menu
