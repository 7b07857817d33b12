#pragma once
// A confirmation panel that adopts another account's token and restarts the client with
// it. The scene sets RtlTextName and Level (objects with a text widget); setInfo fills it.

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::menu {

class AccountRecoverPanel final : public platform::Component {
public:
  platform::GameObject* RtlTextName = nullptr;
  platform::GameObject* Level = nullptr;
  std::string Token;
  std::string sceneName;

  void setInfo(const std::string& token, const std::string& Name, const std::string& level);
  void OkBtn();
  void NoThanks();
};

}  // namespace wr::menu
